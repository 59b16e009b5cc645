# Sourced, not run.
#
# make_scratch NAME makes a scratch folder, left in $work, that goes at exit
# together with the Xvfb a later start_own_xvfb starts.
make_scratch() {
  work=$(mktemp -d -t "brasmoor-$1.XXXXXX")
  xvfb_pid=
  trap 'if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
}

# start_own_xvfb WHO WORK starts an Xvfb server at 1280x720
# on a free display (Xvfb picks the number), whatever DISPLAY said, and points
# DISPLAY at it. Its process id is left in xvfb_pid for the caller to stop;
# WORK is a scratch folder, WHO names the script in an error.
start_own_xvfb() {
  local who=$1 work=$2
  command -v Xvfb >/dev/null || { echo "$who: no Xvfb (scripts/install-deps.sh installs it)" >&2; exit 2; }
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { echo "$who: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
}
