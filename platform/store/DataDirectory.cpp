#include "platform/store/DataDirectory.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::string errnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// An unset or empty variable counts as absent, as XDG asks.
const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Closes on scope exit; close errors that matter are checked before this runs.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Hidden, beside the target (a rename is only atomic within one filesystem),
// and unique per process and call so two writers never share a temporary.
std::filesystem::path temporaryName(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
        std::to_string(counter.fetch_add(1));
    return file.parent_path() / name;
}

// The time stamp of a damaged copy: UTC, digits and letters only, sorts as it reads.
std::string damagedStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char text[32] = "unknown-time";
    if (::gmtime_r(&now, &utc)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A rename that fails with EEXIST instead of replacing what is there. Where
// the filesystem cannot promise that, a check just before the rename does.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// ".<name>.tmp-<pid>-<n>" as temporaryName makes it; the pid, or 0 when the name is not one.
pid_t temporaryOwner(std::string_view name) {
    constexpr std::string_view marker = ".tmp-";
    const auto at = name.rfind(marker);
    if (name.size() < 2 || name[0] != '.' || at == std::string_view::npos || at < 2) return 0;
    const std::string_view numbers = name.substr(at + marker.size());
    const auto dash = numbers.find('-');
    const auto allDigits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !allDigits(numbers.substr(0, dash)) || !allDigits(numbers.substr(dash + 1))) {
        return 0;
    }
    const long pid = std::strtol(std::string(numbers.substr(0, dash)).c_str(), nullptr, 10);
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// "<prefix><pid>-<random>" as makeRunDirectory makes it; the pid, or 0 when the name is not one.
pid_t runDirectoryOwner(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    const std::string_view digits = rest.substr(0, dash);
    if (dash == std::string_view::npos || dash + 1 == rest.size() || digits.empty() ||
        digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 9)
        return 0;
    const long pid = std::strtol(std::string(digits).c_str(), nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// A pid reused by another program only keeps a leftover until a later start.
bool stillRunning(pid_t pid) { return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM); }

} // namespace

std::filesystem::path DataDirectory::defaultPath() {
    // XDG ignores a relative data home: it would move with the working directory.
    if (const char* dataHome = environment("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        return std::filesystem::path(dataHome) / "brasmoor";
    }
    if (const char* home = environment("HOME")) return std::filesystem::path(home) / ".local/share/brasmoor";
    return "./brasmoor-data";
}

bool DataDirectory::writeFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                    std::string* whyNot) {
    const auto fail = [&](const std::string& why) {
        Log::error("DataDirectory: cannot write \"{}\": {}", file.string(), why);
        if (whyNot) *whyNot = why;
        return false;
    };
    if (!file.has_filename()) return fail("not a file name");

    const std::filesystem::path directory = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) return fail(error.message());

    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(directory / file.filename());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(errnoText(errno));
    }
    if (fd < 0) return fail("no free temporary file name");

    FileHandle handle(fd);
    const auto failAndRemove = [&](int errorNumber) {
        ::close(handle.release());
        ::unlink(temporary.c_str());
        return fail(errnoText(errorNumber));
    };
    if (!writeAll(handle.get(), bytes) || ::fsync(handle.get()) != 0) return failAndRemove(errno);
    if (::close(handle.release()) != 0) {
        const int closeError = errno;
        ::unlink(temporary.c_str());
        return fail(errnoText(closeError));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return fail(errnoText(renameError));
    }

    // The new name reaches the disk only with its directory. The new contents
    // are in place already, so a failure here is logged but not a failed write.
    FileHandle dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        Log::error("DataDirectory: wrote \"{}\" but cannot sync its directory: {}", file.string(), errnoText(errno));
    }
    saved();
    return true;
}

namespace {
std::function<void()>& savedListener() {
    static std::function<void()> listener;
    return listener;
}
} // namespace

void DataDirectory::setSavedListener(std::function<void()> listener) { savedListener() = std::move(listener); }

void DataDirectory::saved() {
    if (savedListener()) savedListener()();
}

std::optional<std::vector<std::uint8_t>> DataDirectory::readFile(const std::filesystem::path& file,
                                                                 std::size_t maxBytes, std::string* whyNot) {
    const auto fail = [&](const std::string& why) {
        Log::warning("DataDirectory: cannot read \"{}\": {}", file.string(), why);
        if (whyNot) *whyNot = why;
        return std::nullopt;
    };
    // Non-blocking so that a FIFO at this path is refused instead of hanging
    // the game; it changes nothing for regular files.
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (handle.get() < 0) {
        if (errno != ENOENT) return fail(errnoText(errno));
        if (whyNot) *whyNot = errnoText(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(handle.get(), &info) != 0) return fail(errnoText(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return fail("bigger than " + std::to_string(maxBytes) + " bytes");

    // The size is a hint only: the file may grow while it is read. One byte of
    // room past the cap tells "exactly maxBytes" from "too big".
    const std::size_t room = maxBytes < std::numeric_limits<std::size_t>::max() ? maxBytes + 1 : maxBytes;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return fail("bigger than " + std::to_string(maxBytes) + " bytes");
            bytes.resize(std::min(room, bytes.size() * 2));
        }
        const ssize_t got = ::read(handle.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errnoText(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) return fail("bigger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(filled);
    return bytes;
}

std::optional<std::filesystem::path> DataDirectory::moveAside(const std::filesystem::path& file,
                                                              std::span<const std::string_view> companionSuffixes) {
    const std::string base = file.string() + ".damaged-" + damagedStamp();
    std::filesystem::path target;
    for (int copy = 1; target.empty(); ++copy) {
        std::filesystem::path candidate = copy == 1 ? base : base + "-" + std::to_string(copy);
        if (renameWithoutReplacing(file, candidate)) {
            target = std::move(candidate);
        } else if (errno != EEXIST || copy == 1000) {
            Log::error("DataDirectory: cannot move \"{}\" aside: {}", file.string(), errnoText(errno));
            return std::nullopt;
        }
    }
    bool allMoved = true;
    for (std::string_view suffix : companionSuffixes) {
        const std::filesystem::path companion = file.string() + std::string(suffix);
        struct stat info {};
        if (::lstat(companion.c_str(), &info) != 0) continue;
        if (!renameWithoutReplacing(companion, target.string() + std::string(suffix))) {
            Log::error("DataDirectory: cannot move \"{}\" aside: {}", companion.string(), errnoText(errno));
            allMoved = false;
        }
    }
    saved();
    if (!allMoved) return std::nullopt;
    return target;
}

int DataDirectory::removeLeftoverTemporaries(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error) return 0; // no directory yet: nothing was ever written there
    int removed = 0;
    for (const auto& entry : entries) {
        const pid_t owner = temporaryOwner(entry.path().filename().native());
        if (owner == 0 || stillRunning(owner)) continue;
        // symlink_status: a link is judged, and removed, as itself.
        const auto type = entry.symlink_status(error).type();
        if (error || (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink))
            continue;
        if (::unlink(entry.path().c_str()) == 0) {
            ++removed;
        } else {
            Log::warning("DataDirectory: cannot remove the leftover \"{}\": {}", entry.path().string(),
                         errnoText(errno));
        }
    }
    if (removed > 0) Log::info("DataDirectory: removed {} temporary file(s) left by an interrupted save", removed);
    return removed;
}

std::filesystem::path DataDirectory::makeRunDirectory(const std::filesystem::path& parent, std::string_view prefix) {
    std::string pattern = (parent / (std::string(prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        Log::error("DataDirectory: cannot make a directory in \"{}\": {}", parent.string(), errnoText(errno));
        return {};
    }
    return pattern;
}

int DataDirectory::removeLeftoverRunDirectories(const std::filesystem::path& parent, std::string_view prefix) {
    std::error_code error;
    std::filesystem::directory_iterator entries(parent, error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        const pid_t owner = runDirectoryOwner(entry.path().filename().native(), prefix);
        if (owner == 0 || owner == ::getpid() || stillRunning(owner)) continue;
        // lstat: a link of that name is not ours to follow; another user's
        // directory in a shared /tmp is not ours to remove.
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) continue;
        std::filesystem::remove_all(entry.path(), error);
        if (error) {
            Log::warning("DataDirectory: cannot remove the leftover \"{}\": {}", entry.path().string(),
                         error.message());
            continue;
        }
        ++removed;
    }
    if (removed > 0) Log::info("DataDirectory: removed {} directory(ies) left by killed runs", removed);
    return removed;
}

} // namespace engine
