#include "platform/audio/SynthClips.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace engine::synth {

namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float rate = static_cast<float>(sampleRate);

using Samples = std::vector<float>;

// Rounds down, and treats a negative length as zero so that the cast to an unsigned count stays
// defined: 0.5 s gives 11025 samples, -1 s gives none.
std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(std::max(seconds, 0.0f) * rate); }
float timeOf(std::size_t i) { return static_cast<float>(i) / rate; }

// Noise from a seed, so each variant of a clip is the same on every run.
class Noise {
public:
    explicit Noise(unsigned seed) : random_(seed * 2654435761u + 1u) {}
    float white() { return random_.range(-1.0f, 1.0f); }
    // One-pole low-pass of white noise: `cutoff` in Hz.
    float low(float cutoff) {
        const float a = 1.0f - std::exp(-twoPi * cutoff / rate);
        state_ += a * (white() - state_);
        return state_;
    }

private:
    Random random_;
    float state_ = 0;
};

float decay(float t, float tau) { return std::exp(-t / tau); }
// Rises over `attack` seconds, then decays with time constant `tau`.
float hit(float t, float attack, float tau) {
    // Silent before time zero. The two branches below meet at 1 when t equals attack, so the level
    // never jumps there, and an attack of 0 goes straight to the decay without a division.
    if (t < 0) return 0;
    return t < attack ? t / attack : decay(t - attack, tau);
}
// Twelve steps double the frequency, counted from note 69 at 440 Hz: 81 gives 880 Hz and 57 gives
// 220 Hz.
float noteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A tone whose frequency glides from f0 to f1 over the buffer; phase is
// accumulated so the glide has no clicks.
void addGlide(Samples& out, std::size_t start, std::size_t count, float f0, float f1, float amp,
              const std::function<float(float)>& envelope, bool wrap = false) {
    // The envelope's time counts from the start of the tone, not of the buffer. Without wrap,
    // whatever runs past the end of the buffer is dropped.
    float phase = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const float f = f0 + (f1 - f0) * static_cast<float>(k) / static_cast<float>(std::max<std::size_t>(count, 1));
        phase += twoPi * f / rate;
        const std::size_t i = start + k;
        if (i >= out.size() && !wrap) break;
        out[i % out.size()] += amp * envelope(timeOf(k)) * std::sin(phase);
    }
}

void normalise(Samples& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    // Silence has no peak to scale by and stays as it is. Otherwise the gain works both ways: with
    // a peak of 0.8, a top of 1.6 is halved and a top of 0.4 is doubled.
    if (top <= 0) return;
    const float k = peak / top;
    for (float& v : s) v *= k;
}

// Short fades at both ends, so a clip never starts or stops with a click.
void fadeEdges(Samples& s, float seconds = 0.004f) {
    // Half the buffer at most, so the two fades never overlap in a very short clip. The default
    // covers 88 samples at each end.
    const std::size_t n = std::min(samplesFor(seconds), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Folds a tail of `extra` samples back onto the start with a cross-fade, so
// the clip loops without a seam.
Samples seamless(Samples s, std::size_t extra) {
    extra = std::min(extra, s.size() / 2);
    const std::size_t n = s.size() - extra;
    for (std::size_t i = 0; i < extra; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(extra);
        // At i = 0 the head is wholly s[n], the sample that used to follow the last one kept, so
        // the step from end to start continues the old wave. By the end of the fade the head is
        // itself again.
        s[i] = s[i] * g + s[n + i] * (1.0f - g);
    }
    s.resize(n);
    return s;
}

// A recipe makes the samples of one variant of a clip `seconds` long.
using Recipe = Samples (*)(int variant, float seconds);

// One clip per kind and variant for the whole run. The clip knows its length
// at once; its samples are made when something first needs them.
std::shared_ptr<AudioClip> cached(const std::string& kind, int variant, float seconds, Recipe make) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<AudioClip>> clips;
    const std::scoped_lock lock(mutex);
    // The key is kind and variant alone. A later call's length and recipe are ignored, so two
    // sounds must not share a kind.
    auto& slot = clips[{kind, variant}];
    if (!slot) {
        const std::string name = variant == 0 ? kind : kind + "-" + std::to_string(variant);
        // The recipe runs after this call has returned, hence the captures by value. It must make
        // as many samples as the length announced here.
        slot = std::make_shared<AudioClip>(name, samplesFor(seconds), sampleRate,
                                           [make, variant, seconds] { return make(variant, seconds); });
    }
    return slot;
}

unsigned seedOf(int variant, unsigned salt) { return static_cast<unsigned>(variant) * 7919u + salt; }
// Five tunings, then round again: a step of 0.06 gives 1.00 to 1.24 for variants 0 to 4, and
// variant 5 is back at 1.00, so only a noise seed can tell it from variant 0.
float spread(int variant, float step) { return 1.0f + step * static_cast<float>(variant % 5); }

Samples makeShot(int v, float seconds) {
    Samples s(samplesFor(seconds));
    Noise noise(seedOf(v, 11));
    const float tone = spread(v, 0.06f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        s[i] = 0.8f * noise.low(5000.0f) * hit(t, 0.001f, 0.035f) + 0.4f * noise.white() * hit(t, 0.0005f, 0.008f);
    }
    // A falling thump under the noise: 140 to 50 Hz for variant 0, about 174 to 62 Hz for variant
    // 4.
    addGlide(s, 0, s.size(), 140.0f * tone, 50.0f * tone, 0.7f, [](float t) { return hit(t, 0.002f, 0.06f); });
    normalise(s, 0.9f);
    fadeEdges(s);
    return s;
}

Samples makeExplosion(int v, float seconds) {
    Samples s(samplesFor(seconds));
    Noise noise(seedOf(v, 23));
    const float cutoff = 600.0f * spread(v, 0.2f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        // Drawn in a statement of its own, which fixes the order in which crackle and rumble take
        // values from the shared generator.
        const float crackle = noise.white() * hit(t, 0.001f, 0.05f);
        s[i] = 1.2f * noise.low(cutoff) * hit(t, 0.006f, 0.45f) + 0.35f * crackle;
    }
    addGlide(s, 0, s.size(), 70.0f, 30.0f, 0.8f, [](float t) { return hit(t, 0.01f, 0.5f); });
    normalise(s, 0.95f);
    fadeEdges(s);
    return s;
}

Samples makeTick(float seconds, float hz, float tau, unsigned seed) {
    Samples s(samplesFor(seconds));
    Noise noise(seed);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        s[i] = (std::sin(twoPi * hz * t) + 0.5f * noise.white()) * hit(t, 0.0005f, tau);
    }
    normalise(s, 0.8f);
    // Half the usual fade: these clicks decay with time constants of 6 to 20 ms, and a longer ramp
    // would eat more of the attack.
    fadeEdges(s, 0.002f);
    return s;
}

Samples makeReload(int, float seconds) {
    Samples s(samplesFor(seconds));
    for (float at : {0.0f, 0.28f}) {
        // The start time also makes the seed, 5 for the first clack and 33 for the second, so
        // their noise differs.
        const Samples clack = makeTick(0.12f, 2600.0f, 0.02f, static_cast<unsigned>(at * 100) + 5);
        const std::size_t start = samplesFor(at);
        for (std::size_t i = 0; i < clack.size() && start + i < s.size(); ++i) s[start + i] += clack[i];
        addGlide(s, start, samplesFor(0.12f), 820.0f, 780.0f, 0.3f, [](float t) { return hit(t, 0.001f, 0.03f); });
    }
    normalise(s, 0.85f);
    fadeEdges(s);
    return s;
}

Samples makeSweep(float seconds, float f0, float f1, float noiseCutoff, unsigned seed) {
    Samples s(samplesFor(seconds));
    Noise noise(seed);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Runs from 0 to 1 over the clip, so the half sine starts and ends in silence and is
        // loudest in the middle. The glide below uses the same shape.
        const float t = timeOf(i) / seconds;
        s[i] = 0.6f * noise.low(noiseCutoff) * std::sin(std::numbers::pi_v<float> * t);
    }
    addGlide(s, 0, s.size(), f0, f1, 0.25f,
             [seconds](float t) { return std::sin(std::numbers::pi_v<float> * std::min(t / seconds, 1.0f)); });
    normalise(s, 0.7f);
    fadeEdges(s);
    return s;
}

// Partials at whole-number multiples of 1/seconds, so the loop closes on itself.
Samples makeDrone(float seconds, float fundamental, std::initializer_list<std::pair<float, float>> partials,
                  float wobbleHz, float noiseAmount, unsigned seed) {
    // Extra length for seamless to fold away, which leaves samplesFor(seconds) samples. Tones and
    // wobble already repeat over that span (220 Hz for 1 s is 220 whole cycles), so the cross-fade
    // is there for the noise, which does not.
    const std::size_t fade = samplesFor(0.15f);
    Samples s(samplesFor(seconds) + fade);
    Noise noise(seed);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float wobble = 1.0f + 0.15f * std::sin(twoPi * wobbleHz * t);
        float v = 0;
        for (auto [multiple, amp] : partials) v += amp * std::sin(twoPi * fundamental * multiple * t);
        s[i] = wobble * v + noiseAmount * noise.low(900.0f);
    }
    s = seamless(std::move(s), fade);
    normalise(s, 0.7f);
    return s;
}

Samples makeThud(float seconds, float f0, float f1, float tau, unsigned seed) {
    Samples s(samplesFor(seconds));
    Noise noise(seed);
    // The noise dies in 0.6 of the tone's time constant, leaving the low glide to ring out.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * noise.low(700.0f) * hit(timeOf(i), 0.002f, tau * 0.6f);
    addGlide(s, 0, s.size(), f0, f1, 0.8f, [tau](float t) { return hit(t, 0.003f, tau); });
    normalise(s, 0.85f);
    fadeEdges(s);
    return s;
}

Samples makeShell(int v, float seconds) {
    Samples s(samplesFor(seconds));
    const float k = spread(v, 0.07f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float e = hit(t, 0.0005f, 0.06f);
        s[i] = e *
            (std::sin(twoPi * 3100.0f * k * t) + 0.6f * std::sin(twoPi * 4730.0f * k * t) +
             0.4f * std::sin(twoPi * 6310.0f * k * t));
    }
    normalise(s, 0.5f);
    fadeEdges(s, 0.002f);
    return s;
}

Samples makeHurt(int v, float seconds) {
    Samples s(samplesFor(seconds));
    const float f = 150.0f * spread(v, 0.08f);
    float phase = 0;
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        // The pitch sags by 30% a second, so by 12% at the end of a 0.4 s clip, and trembles by 3%
        // either way seven times a second.
        const float hz = f * (1.0f - 0.3f * t) * (1.0f + 0.03f * std::sin(twoPi * 7.0f * t));
        // Counted in cycles, not radians, so the fraction is the place on the sawtooth's ramp: a
        // phase of 2.25 gives -0.5.
        phase += hz / rate;
        const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        low += 0.15f * (saw - low); // dull the buzz into a voice-like grunt
        s[i] = low * hit(t, 0.02f, 0.12f);
    }
    normalise(s, 0.8f);
    fadeEdges(s);
    return s;
}

Samples makeAmbient(int v, float seconds) {
    Samples s(samplesFor(seconds));
    if (v % 2 == 0) { // a bird: a few quick chirps
        const float k = spread(v / 2, 0.1f);
        for (int c = 0; c < 3; ++c) {
            const std::size_t start = samplesFor(0.15f + 0.22f * static_cast<float>(c));
            addGlide(s, start, samplesFor(0.12f), 2600.0f * k, 4200.0f * k, 0.5f,
                     [](float t) { return std::sin(std::numbers::pi_v<float> * std::min(t / 0.12f, 1.0f)); });
        }
    } else { // a gust of wind
        Noise noise(seedOf(v, 41));
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float t = timeOf(i) / seconds;
            s[i] = noise.low(400.0f + 300.0f * std::sin(std::numbers::pi_v<float> * t)) *
                std::sin(std::numbers::pi_v<float> * t);
        }
    }
    normalise(s, 0.5f);
    fadeEdges(s);
    return s;
}

// A falling bomb: a whistle that drops in pitch and swells as it nears,
// over the rush of air.
Samples makeWhistle(int, float seconds) {
    Samples s(samplesFor(seconds));
    Noise noise(53);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i) / seconds;
        s[i] = 0.25f * noise.low(2500.0f) * t;
    }
    addGlide(s, 0, s.size(), 1500.0f, 520.0f, 0.6f,
             [seconds](float t) { return 0.3f + 0.7f * std::min(t / seconds, 1.0f); });
    normalise(s, 0.6f);
    // The whistle is loudest just where it stops, so it gets a 50 ms fade.
    fadeEdges(s, 0.05f);
    return s;
}

// Bell-like notes: a sine with a soft inharmonic partial.
void addBell(Samples& s, float at, float hz, float tau, float amp) {
    const std::size_t start = samplesFor(at);
    for (std::size_t k = 0; start + k < s.size(); ++k) {
        const float t = timeOf(k);
        const float e = hit(t, 0.003f, tau);
        s[start + k] +=
            amp * e * (std::sin(twoPi * hz * t) + 0.3f * std::sin(twoPi * hz * 2.76f * t) * decay(t, tau * 0.4f));
    }
}

// Square-ish lead notes (odd harmonics) for the jingles.
void addLead(Samples& s, float at, float seconds, float hz, float amp, float vibrato = 0) {
    const std::size_t start = samplesFor(at);
    const std::size_t n = samplesFor(seconds);
    float phase = 0;
    for (std::size_t k = 0; k < n && start + k < s.size(); ++k) {
        const float t = timeOf(k);
        // Vibrato is a share of the pitch: 0.006 swings it by 0.6% either way.
        phase += twoPi * hz * (1.0f + vibrato * std::sin(twoPi * 5.5f * t)) / rate;
        // Falls to nothing over the last 30 ms, so a 0.11 s note begins to fade at 0.08 s.
        const float release = std::min(1.0f, (seconds - t) / 0.03f);
        const float e = std::min(1.0f, t / 0.01f) * release * (0.6f + 0.4f * decay(t, 0.15f));
        s[start + k] += amp * e * (std::sin(phase) + 0.3f * std::sin(3 * phase) + 0.15f * std::sin(5 * phase));
    }
}

Samples makeLevelUp(int, float seconds) {
    Samples s(samplesFor(seconds));
    const int notes[] = {72, 76, 79, 84}; // C E G C
    for (int i = 0; i < 4; ++i) {
        const float at = 0.11f * static_cast<float>(i);
        // The last note starts at 0.33 s and is held for 0.75 s, ending at 1.08 s, inside the 1.2
        // s clip.
        addLead(s, at, i == 3 ? 0.75f : 0.11f, noteHz(notes[i]), 0.5f, i == 3 ? 0.006f : 0.0f);
        addBell(s, at, noteHz(notes[i] + 12), 0.2f, 0.15f);
    }
    normalise(s, 0.85f);
    fadeEdges(s);
    return s;
}

Samples makeLevelFail(int, float seconds) {
    Samples s(samplesFor(seconds));
    const int notes[] = {67, 66, 65, 64}; // G F# F E, slowing down
    // The starts move apart while the first three notes stay 0.2 s long, so the rests widen from
    // 0.02 to 0.08 s.
    const float at[] = {0.0f, 0.22f, 0.46f, 0.74f};
    for (int i = 0; i < 4; ++i)
        addLead(s, at[i], i == 3 ? 0.8f : 0.2f, noteHz(notes[i] - 12), 0.5f, i == 3 ? 0.012f : 0.0f);
    normalise(s, 0.8f);
    fadeEdges(s);
    return s;
}

Samples makeCheckpoint(int, float seconds) {
    Samples s(samplesFor(seconds));
    addBell(s, 0.0f, noteHz(88), 0.25f, 0.5f);  // E7
    addBell(s, 0.13f, noteHz(95), 0.35f, 0.5f); // B7
    normalise(s, 0.8f);
    fadeEdges(s);
    return s;
}

// A dry, bright tick: a click of high noise over a short 2.4 kHz ping.
Samples makeTick(int, float seconds) {
    Samples s(samplesFor(seconds));
    Noise noise(seedOf(0, 71));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * noise.white() * hit(timeOf(i), 0.0005f, 0.004f);
    addGlide(s, 0, s.size(), 2400.0f, 2200.0f, 0.7f, [](float t) { return hit(t, 0.001f, 0.015f); });
    normalise(s, 0.7f);
    fadeEdges(s, 0.002f);
    return s;
}

// Heavier than the tick and lower: a thump under a falling two-note bell.
Samples makeKnell(int, float seconds) {
    Samples s = makeThud(seconds, 110.0f, 55.0f, 0.08f, seedOf(0, 73));
    for (float& v : s) v *= 0.6f;
    addBell(s, 0.0f, noteHz(84), 0.3f, 0.45f);  // C7
    addBell(s, 0.09f, noteHz(79), 0.4f, 0.45f); // G6
    normalise(s, 0.85f);
    fadeEdges(s);
    return s;
}

// Four bars of four beats (at 8 s, 120 beats a minute): bass, a soft chord
// pad, an arpeggio, kick and hats. Every note is written round the end of
// the buffer, so its tail sounds at the start of the next pass and the loop
// has no seam.
Samples makeMusic(int v, float seconds) {
    const float beat = seconds / 16;
    Samples s(samplesFor(seconds));
    const int progressions[2][4] = {{57, 53, 48, 55}, {50, 55, 52, 57}}; // Am F C G / Dm G Em A
    const auto& roots = progressions[v % 2];
    Noise noise(seedOf(v, 59));

    // Over a hundred notes of a second or two: the tone comes from a phasor
    // turned by a fixed step and the decays from a factor per sample, where
    // three sines and two exponentials a sample made the music the slowest
    // sound to synthesise by far.
    auto addNote = [&](float at, float seconds, float hz, float amp, float tau, float harmonics) {
        const std::size_t start = samplesFor(at);
        const std::size_t n = samplesFor(seconds + 0.3f);
        const std::complex<double> turn = std::polar(1.0, static_cast<double>(twoPi) * hz / rate);
        std::complex<double> phasor = 1;
        const double fallStep = std::exp(-1.0 / (static_cast<double>(rate) * tau));
        const double releaseStep = std::exp(-1.0 / (static_cast<double>(rate) * 0.08));
        const auto held = static_cast<std::size_t>(std::ceil(seconds * rate)); // the first sample of the release
        double fall = 1, release = 1;
        for (std::size_t k = 0; k < n; ++k, phasor *= turn, fall *= fallStep) {
            const float t = timeOf(k);
            if (k >= held) release = k == held ? decay(t - seconds, 0.08f) : release * releaseStep;
            const auto e = static_cast<float>(std::min(1.0f, t / 0.008f) * release * (0.5 + 0.5 * fall));
            const auto s1 = static_cast<float>(phasor.imag()), c1 = static_cast<float>(phasor.real());
            const float s2 = 2 * s1 * c1, s3 = s1 * (3 - 4 * s1 * s1);
            s[(start + k) % s.size()] += amp * e * (s1 + harmonics * s2 + 0.5f * harmonics * s3);
        }
    };

    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * beat;
        const int root = roots[bar];
        const bool minor = (v % 2 == 0) ? (bar == 0) : (bar == 0 || bar == 2);
        const int chord[3] = {root, root + (minor ? 3 : 4), root + 7};
        // Bass in eighths.
        for (int e = 0; e < 8; ++e)
            addNote(barStart + static_cast<float>(e) * beat / 2, beat / 2 * 0.9f,
                    noteHz(root - 24 + (e % 4 == 3 ? 7 : 0)), 0.35f, 0.1f, 0.4f);
        // Pad: the chord held through the bar.
        for (int n : chord) addNote(barStart, 4 * beat * 0.98f, noteHz(n), 0.1f, 1.5f, 0.1f);
        // Arpeggio in sixteenths over two octaves.
        for (int i = 0; i < 16; ++i) {
            const int step = i % 6 < 3 ? i % 6 : 6 - i % 6;
            addNote(barStart + static_cast<float>(i) * beat / 4, beat / 4 * 0.7f,
                    noteHz(chord[step % 3] + 12 * (1 + step / 3)), 0.08f, 0.05f, 0.2f);
        }
        // Drums: kick on the beats, hats on the off-beats.
        for (int b = 0; b < 4; ++b) {
            const std::size_t kick = samplesFor(barStart + static_cast<float>(b) * beat);
            float phase = 0;
            for (std::size_t k = 0; k < samplesFor(0.25f); ++k) {
                const float t = timeOf(k);
                phase += twoPi * (45.0f + 80.0f * decay(t, 0.03f)) / rate;
                s[(kick + k) % s.size()] += 0.45f * hit(t, 0.001f, 0.09f) * std::sin(phase);
            }
            const std::size_t hat = samplesFor(barStart + (static_cast<float>(b) + 0.5f) * beat);
            for (std::size_t k = 0; k < samplesFor(0.06f); ++k) {
                const float t = timeOf(k);
                const float white = noise.white();
                s[(hat + k) % s.size()] += 0.08f * hit(t, 0.0005f, 0.015f) * (white - noise.low(6000.0f));
            }
        }
    }
    normalise(s, 0.8f);
    return s;
}

} // namespace

std::shared_ptr<AudioClip> shot(int variant) { return cached("shot", variant, 0.28f, makeShot); }
std::shared_ptr<AudioClip> explosion(int variant) { return cached("explosion", variant, 1.6f, makeExplosion); }
std::shared_ptr<AudioClip> empty() {
    return cached("empty", 0, 0.07f, [](int, float s) { return makeTick(s, 1900.0f, 0.006f, 3); });
}
std::shared_ptr<AudioClip> reload() { return cached("reload", 0, 0.55f, makeReload); }
std::shared_ptr<AudioClip> ready() {
    return cached("ready", 0, 0.35f, [](int, float s) { return makeSweep(s, 300.0f, 900.0f, 3000.0f, 7); });
}
std::shared_ptr<AudioClip> weaponSwitch() {
    return cached("switch", 0, 0.25f, [](int, float s) { return makeSweep(s, 500.0f, 350.0f, 1800.0f, 9); });
}
std::shared_ptr<AudioClip> servoLoop() {
    return cached("servo", 0, 1.0f, [](int, float s) {
        return makeDrone(s, 220.0f, {{1, 0.6f}, {2, 0.3f}, {3, 0.15f}, {5, 0.05f}}, 4.0f, 0.1f, 13);
    });
}
std::shared_ptr<AudioClip> shell(int variant) { return cached("shell", variant, 0.3f, makeShell); }
std::shared_ptr<AudioClip> punch(int variant) {
    return cached("punch", variant, 0.22f,
                  [](int v, float s) { return makeThud(s, 110.0f * spread(v, 0.1f), 50.0f, 0.05f, seedOf(v, 17)); });
}
std::shared_ptr<AudioClip> footstep(int variant) {
    // Looped, the clip's length is the pace: walking, running, crouched, climbing.
    constexpr float pace[] = {0.5f, 0.34f, 0.75f, 0.45f};
    return cached("footstep", variant, pace[static_cast<unsigned>(variant) % 4],
                  [](int v, float s) { return makeThud(s, 90.0f * spread(v, 0.08f), 60.0f, 0.03f, seedOf(v, 19)); });
}
std::shared_ptr<AudioClip> jump() {
    return cached("jump", 0, 0.2f, [](int, float s) { return makeSweep(s, 200.0f, 320.0f, 1200.0f, 29); });
}
std::shared_ptr<AudioClip> land() {
    return cached("land", 0, 0.25f, [](int, float s) { return makeThud(s, 80.0f, 40.0f, 0.06f, 31); });
}
std::shared_ptr<AudioClip> hurt(int variant) { return cached("hurt", variant, 0.4f, makeHurt); }
std::shared_ptr<AudioClip> engineLoop() {
    return cached("engine", 0, 2.0f, [](int, float s) {
        return makeDrone(s, 55.0f, {{1, 0.5f}, {2, 0.35f}, {3, 0.25f}, {4, 0.12f}, {6, 0.06f}}, 3.0f, 0.35f, 37);
    });
}
std::shared_ptr<AudioClip> bombWhistle() { return cached("whistle", 0, 2.5f, makeWhistle); }
std::shared_ptr<AudioClip> ambient(int variant) { return cached("ambient", variant, 2.0f, makeAmbient); }
std::shared_ptr<AudioClip> click() {
    return cached("click", 0, 0.05f, [](int, float s) { return makeTick(s, 1500.0f, 0.008f, 43); });
}
std::shared_ptr<AudioClip> levelUp() { return cached("levelup", 0, 1.2f, makeLevelUp); }
std::shared_ptr<AudioClip> levelFail() { return cached("levelfail", 0, 1.6f, makeLevelFail); }
std::shared_ptr<AudioClip> tick() { return cached("tick", 0, 0.07f, makeTick); }
std::shared_ptr<AudioClip> knell() { return cached("knell", 0, 0.6f, makeKnell); }
std::shared_ptr<AudioClip> checkpoint() { return cached("checkpoint", 0, 0.8f, makeCheckpoint); }
std::shared_ptr<AudioClip> musicLoop(int variant) { return cached("music", variant, 8.0f, makeMusic); }

} // namespace engine::synth
