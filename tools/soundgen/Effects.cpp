/*
 * Synthesises the game's general effects from a few shared parts: click and knock for taps, thump,
 * bell and tone for pitched hits, boom for explosions and coinPing for coins. The compound effects
 * mix these parts into an empty buffer, each at an offset given by samplesFor(seconds) and with
 * its own gain, then call finish once on the whole mix. thump, bell, tone and boom skip finish, so
 * the caller sets their level. makeEffects gathers everything, the jingle from AchievementSound
 * included, into one list in a fixed order.
 */
#include "Effects.h"

#include "AchievementSound.h"

#include <algorithm>
#include <cmath>

namespace zdtools::sound
{
namespace
{

// A 1900 Hz blip with an 8 ms decay, plus a noise spike on the attack that lasts only a few
// milliseconds.
Samples click()
{
    Samples s(samplesFor(0.05f));
    Random rng(11);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        phase += 1900.0f / sampleRate;
        s[i] = sine(phase) * envelope(t, 0.001f, 0.008f) +
               rng.signedUnit() * envelope(t, 0.0005f, 0.002f) * 0.5f;
    }
    finish(s, 0.7f);
    return s;
}

Samples knock()
{
    Samples s(samplesFor(0.12f));
    Random rng(12);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The pitch slides down over time: 520 Hz at the start and 412 Hz at the 0.12 s end.
        phase += (520.0f - 900.0f * t) / sampleRate;
        s[i] = triangle(phase) * envelope(t, 0.001f, 0.03f) +
               lp.run(rng.signedUnit(), 2500) * envelope(t, 0.001f, 0.01f);
    }
    finish(s, 0.7f);
    return s;
}

// A hammer blow: a low thump with a short burst of dull noise.
Samples thump(uint32_t seed)
{
    Samples s(samplesFor(0.25f));
    Random rng(seed);
    LowPass lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The frequency falls from 230 Hz toward 70 Hz. The 160 Hz part has lost about 83 percent
        // of itself by 0.1 s.
        phase += (160.0f * std::exp(-t * 18.0f) + 70.0f) / sampleRate;
        s[i] = sine(phase) * envelope(t, 0.002f, 0.07f) +
               lp.run(rng.signedUnit(), 1800) * envelope(t, 0.001f, 0.03f) * 1.5f;
    }
    return s;
}

// A bell-like tone: a few inharmonic partials with their own decays.
Samples bell(float freq, float seconds, float brightness)
{
    Samples s(samplesFor(seconds));
    const float ratios[] = {1.0f, 2.01f, 2.76f, 4.07f};
    const float gains[] = {1.0f, 0.5f * brightness, 0.3f * brightness, 0.15f * brightness};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        float v = 0;
        for (int k = 0; k < 4; ++k)
            v += std::sin(6.2831853f * freq * ratios[k] * t) * gains[k] *
                 envelope(t, 0.002f, seconds / (1.5f + static_cast<float>(k)));
        s[i] = v;
    }
    return s;
}

// wave is any oscillator that takes a running phase, such as softSquare, triangle or sine. The
// attack is fixed at 10 ms.
Samples tone(float freq, float seconds, float decay, float (*wave)(float))
{
    Samples s(samplesFor(seconds));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        phase += freq / sampleRate;
        s[i] = wave(phase) * envelope(t, 0.01f, decay);
    }
    return s;
}

Samples buildTower()
{
    Samples s;
    mixInto(s, thump(21), 0, 1.0f);
    mixInto(s, thump(22), samplesFor(0.22f), 0.9f);
    mixInto(s, thump(23), samplesFor(0.44f), 1.0f);
    // The bells ring 0.18 s and 0.28 s after the third thump, which starts at 0.44 s.
    mixInto(s, bell(noteFrequency(79), 0.5f, 0.6f), samplesFor(0.62f), 0.35f);
    mixInto(s, bell(noteFrequency(84), 0.5f, 0.6f), samplesFor(0.72f), 0.3f);
    finish(s, 0.8f);
    return s;
}

Samples upgradeTower()
{
    Samples s;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        mixInto(s, tone(noteFrequency(notes[i]), 0.45f, 0.12f, softSquare),
                samplesFor(0.08f * static_cast<float>(i)), 0.3f);
    mixInto(s, bell(noteFrequency(96), 0.6f, 0.8f), samplesFor(0.32f), 0.25f);
    finish(s, 0.8f);
    return s;
}

Samples coinPing(float freq)
{
    return bell(freq, 0.35f, 1.0f);
}

Samples sellTower()
{
    Samples s;
    Random rng(31);
    // Six pings, each at a random pitch between 1900 and 2600 Hz, start 0.05 s apart, each with up
    // to 0.03 s of extra random delay.
    for (int i = 0; i < 6; ++i)
        mixInto(s, coinPing(rng.range(1900, 2600)),
                samplesFor(0.05f * static_cast<float>(i) + rng.range(0, 0.03f)), 0.3f);
    finish(s, 0.75f);
    return s;
}

Samples moneyDin()
{
    Samples s;
    mixInto(s, coinPing(2093), 0, 0.6f);
    mixInto(s, coinPing(2637), samplesFor(0.07f), 0.5f);
    finish(s, 0.75f);
    return s;
}

Samples repairTower()
{
    Samples s;
    for (int i = 0; i < 5; ++i)
        mixInto(s, knock(), samplesFor(0.09f * static_cast<float>(i)), 0.5f);
    Samples rise(samplesFor(0.5f));
    float phase = 0;
    for (size_t i = 0; i < rise.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // The rise sweeps from 400 Hz to 850 Hz over its 0.5 s. It starts at 0.35 s, while the
        // fifth knock starts at 0.36 s.
        phase += (400.0f + 900.0f * t) / sampleRate;
        rise[i] = triangle(phase) * envelope(t, 0.05f, 0.25f) * 0.4f;
    }
    mixInto(s, rise, samplesFor(0.35f), 1.0f);
    finish(s, 0.75f);
    return s;
}

// Noise through a closing low-pass over a falling sine: the basic explosion.
Samples boom(uint32_t seed, float seconds, float startCutoff)
{
    Samples s(samplesFor(seconds));
    Random rng(seed);
    LowPass lp1;
    LowPass lp2;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        // Two low-passes in series share a cutoff that closes from 120 Hz plus startCutoff toward
        // 120 Hz. With startCutoff 5000 it is 5120 Hz at the start and about 1960 Hz at 0.2 s. The
        // sine underneath falls from 100 Hz toward 30 Hz.
        const float cutoff = 120.0f + startCutoff * std::exp(-t * 5.0f);
        const float noise = lp2.run(lp1.run(rng.signedUnit(), cutoff), cutoff);
        phase += (30.0f + 70.0f * std::exp(-t * 8.0f)) / sampleRate;
        s[i] = noise * 3.0f * envelope(t, 0.004f, seconds * 0.3f) +
               sine(phase) * envelope(t, 0.003f, 0.25f);
    }
    return s;
}

Samples explodeTower()
{
    Samples s = boom(41, 1.6f, 5000);
    mixInto(s, boom(42, 0.8f, 3000), samplesFor(0.12f), 0.5f);
    finish(s, 0.85f);
    return s;
}

Samples meteor()
{
    Samples s(samplesFor(0.9f));
    Random rng(51);
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float cutoff = 300.0f + 3000.0f * t;
        // The noise brightens from 300 Hz to 3000 Hz and fades in over 0.8 s. The impact boom
        // lands at 0.85 s, just before the 0.9 s rush ends.
        s[i] = lp.run(rng.signedUnit(), cutoff) * std::min(1.0f, t / 0.8f);
    }
    mixInto(s, boom(52, 1.4f, 4000), samplesFor(0.85f), 1.2f);
    finish(s, 0.85f);
    return s;
}

Samples invokeWave()
{
    Samples s;
    const int notes[] = {55, 60};
    const float lengths[] = {0.35f, 0.9f};
    size_t at = 0;
    for (int n = 0; n < 2; ++n) {
        Samples horn(samplesFor(lengths[n]));
        LowPass lp;
        float phase = 0;
        for (size_t i = 0; i < horn.size(); ++i) {
            const float t = static_cast<float>(i) / sampleRate;
            const float vibrato =
                1.0f + 0.006f * std::sin(6.2831853f * 5.5f * t) * std::min(1.0f, t * 3.0f);
            phase += noteFrequency(notes[n]) * vibrato / sampleRate;
            // A linear 40 ms rise and an 80 ms fall that reaches zero at the note's end. The same
            // env also opens the filter from 900 Hz to 2100 Hz.
            const float env = std::min(1.0f, t / 0.04f) * std::min(1.0f, (lengths[n] - t) / 0.08f);
            horn[i] = lp.run(softSaw(phase), 900.0f + 1200.0f * env) * env;
        }
        mixInto(s, horn, at, 1.0f);
        // Advancing at by the horn's length puts the second note exactly where the first ends, at
        // 0.35 s.
        at += horn.size();
    }
    finish(s, 0.8f);
    return s;
}

Samples missionCompleted()
{
    Samples s;
    const int chords[3][3] = {{60, 64, 67}, {65, 69, 72}, {67, 72, 76}};
    const float starts[] = {0.0f, 0.25f, 0.5f};
    for (int c = 0; c < 3; ++c)
        for (const int note : chords[c])
            mixInto(
                s,
                tone(noteFrequency(note), c == 2 ? 1.6f : 0.3f, c == 2 ? 0.5f : 0.12f, softSquare),
                samplesFor(starts[c]), 0.18f);
    mixInto(s, bell(noteFrequency(84), 1.2f, 0.7f), samplesFor(0.5f), 0.3f);
    finish(s, 0.8f);
    return s;
}

// A page of the world map turning: a soft swish of paper, noise whose
// brightness rises while the page lifts and falls as it lands, with a light
// tap at the end.
Samples briefPage()
{
    const float length = 0.32f;
    Samples s(samplesFor(length));
    Random rng(31);
    LowPass lp;
    LowPass body;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        const float u = t / length;
        const float cutoff = 600.0f + 3800.0f * std::sin(3.1415927f * u);
        const float noise = rng.signedUnit();
        // Subtracting a 300 Hz low-pass of the same noise from the sweeping one removes the low
        // end and leaves a band. Its cutoff peaks at 4400 Hz halfway through the page.
        const float swish = lp.run(noise, cutoff) - body.run(noise, 300.0f);
        // u*1.15 is held at 1 from a u of about 0.87 onward, so the page is near silence before
        // the tap at 0.22 s. The max below clamps any slightly negative value of sin near pi to
        // zero.
        const float env = std::sin(3.1415927f * std::min(1.0f, u * 1.15f));
        s[i] = swish * std::max(env, 0.0f);
    }
    mixInto(s, knock(), samplesFor(length - 0.1f), 0.25f);
    finish(s, 0.6f);
    return s;
}

Samples gameOver()
{
    Samples s;
    const int notes[] = {67, 65, 63, 60};
    for (int i = 0; i < 4; ++i)
        mixInto(
            s, tone(noteFrequency(notes[i]), i == 3 ? 1.4f : 0.4f, i == 3 ? 0.45f : 0.2f, triangle),
            samplesFor(0.32f * static_cast<float>(i)), 0.5f);
    mixInto(s, tone(noteFrequency(48), 1.8f, 0.6f, sine), samplesFor(0.96f), 0.5f);
    finish(s, 0.8f);
    return s;
}

} // namespace

std::vector<Effect> makeEffects()
{
    std::vector<Effect> out;
    out.push_back({"ui_click", click(), true});
    out.push_back({"click_slot", knock(), true});
    out.push_back({"build_tower", buildTower(), false});
    out.push_back({"upgrade_tower", upgradeTower(), false});
    out.push_back({"sell_tower", sellTower(), false});
    out.push_back({"repair_tower", repairTower(), false});
    out.push_back({"explode_tower", explodeTower(), false});
    out.push_back({"money_din", moneyDin(), false});
    out.push_back({"meteor", meteor(), false});
    out.push_back({"invoke_wave", invokeWave(), false});
    out.push_back({"mission_completed", missionCompleted(), false});
    out.push_back({"game_over", gameOver(), false});
    out.push_back({"joy_of_achievement", achievementJingle(), false});
    out.push_back({"brief_page", briefPage(), false});
    return out;
}

} // namespace zdtools::sound
