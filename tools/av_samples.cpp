/*
 * Builds sound effects, looping music and short movies from formulas and writes them as WAV and
 * AVI files. Effects and music are lists of voices: pRender mixes them into samples, pWavFile
 * packs those into bytes and bWriteBytes stores them. Movies go through MMovieWriter, which asks a
 * painter function for every pixel and interleaves the pictures with a synthesised chord.
 * bWriteAvSamples runs the work as parallel jobs that share only constant data, and noise comes
 * from generators with fixed seeds, so the order in which jobs finish has no effect on the
 * samples.
 */
#include "tools/av_samples.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <system_error>

#include "host/common/ffmpeg_ptrs.h"

namespace zmtools {
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine from a table: the generator draws millions of samples and pixels, and the
// library's sine would be most of its time.
class MSineTable {
 public:
  static constexpr int kSize = 4096;
  // The loop fills kSize + 1 entries. The extra one closes the circle, so interpolation from entry
  // 4095 has a right-hand neighbour to read.
  MSineTable() {
    for (int i = 0; i <= kSize; ++i) values_[i] = std::sin(2 * kPi * i / kSize);
  }
  // Reduces the angle to a fraction of a turn, then interpolates between two table entries.
  // Subtracting the floor folds negative angles as well: -pi/2 is -0.25 turns, becomes 0.75 and
  // reads entry 3072, which is -1.
  double operator()(double radians) const {
    double turns = radians / (2 * kPi);
    turns -= std::floor(turns);
    const double at = turns * kSize;
    const int i = static_cast<int>(at);
    return values_[i] + (values_[i + 1] - values_[i]) * (at - i);
  }

 private:
  double values_[kSize + 1];
};
// Filled once and only read afterwards, so the parallel jobs use it without a lock.
const MSineTable gSine;

// A soft limit close to tanh, for keeping loud mixes from clipping harshly.
double dSoftLimit(double x) {
  // The curve below reaches exactly 1 at x = 3, since 3 * 36 / 108 = 1, so the cut-off joins it
  // without a step. Beyond 3 the fraction would grow past 1 again.
  if (x > 3) return 1;
  if (x < -3) return -1;
  return x * (27 + x * x) / (27 + 9 * x * x);
}

// --- Deterministic noise -------------------------------------------------------------------

class MNoise {
 public:
  // The multiplication spreads neighbouring seeds such as 1, 2, 3 far apart. Unsigned arithmetic
  // wraps by definition, so the sequence is the same everywhere.
  explicit MNoise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // -1 .. 1
  double dNext() {
    // A linear congruential step modulo 2^32. Its lowest bits repeat after short cycles, so the
    // next line drops nine of them and maps the 14 bits above, 0 to 16383, onto -1 to 1.
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<double>((state_ >> 9) & 0x3FFF) / 8191.5 - 1.0;
  }
  // Returns 0 to bound - 1; bound must not be zero. It advances the same state as dNext, so mixing
  // the two calls changes what either returns next.
  uint32_t iBelow(uint32_t bound) {
    dNext();
    return (state_ >> 16) % bound;
  }

 private:
  uint32_t state_;
};

// --- WAV files -----------------------------------------------------------------------------

constexpr int kSoundRate = 22050;

// Appends the low `bytes` bytes of v, least significant first, as WAV fields need: 22050 is 0x5622
// and goes out in four bytes as 22 56 00 00.
void vPutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 16-bit mono PCM from samples in -1 .. 1.
std::vector<uint8_t> pWavFile(const std::vector<double>& samples) {
  // Two bytes per sample; the 44 added below is the size of the header.
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the tag and the size field itself, hence 36 and not 44.
  vPutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // Length of the format block that follows, up to the `data` tag.
  vPutLe(out, 16, 4);
  vPutLe(out, 1, 2);  // PCM
  vPutLe(out, 1, 2);  // mono
  vPutLe(out, kSoundRate, 4);
  // Bytes per second, then bytes per sample frame, then bits per sample. All three must change
  // together if the sample width or channel count does.
  vPutLe(out, kSoundRate * 2, 4);
  vPutLe(out, 2, 2);
  vPutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  vPutLe(out, dataBytes, 4);
  for (double s : samples) {
    // The clamp keeps the value inside the 16-bit range before the cast. Full scale is 32000, a
    // little below the largest value the type holds.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000));
    vPutLe(out, static_cast<uint16_t>(v), 2);
  }
  return out;
}

// One sound within an effect: a tone gliding from one pitch to another, mixed with
// noise (coloured by the pitch), under an envelope that decays at `decay` per second.
struct MVoice {
  // Start and length are in seconds, the two pitches in Hz. `noise` runs from 0 for a pure tone to
  // 1 for noise alone, and a decay of 0 holds the level. The effect tables fill these fields by
  // position, so their order matters.
  double at, length, from, to, noise, gain, decay;
};

// Adds the voice to what is already in `out`, so voices may overlap. One noise value is drawn per
// sample even for a pure tone, so changing a voice's length also changes the noise heard in the
// voices after it.
void vAddVoice(std::vector<double>& out, const MVoice& v, MNoise& noise) {
  const auto first = static_cast<size_t>(v.at * kSoundRate);
  // Cuts the voice at the end of the buffer; a start beyond the end gives a count of 0.
  const auto count = std::min(static_cast<size_t>(v.length * kSoundRate), out.size() - std::min(first, out.size()));
  // A one-pole low-pass whose corner follows the pitch gives the noise its colour.
  const double corner = std::clamp((v.from > 0 ? v.from : 2000.0) * 2.0, 50.0, 9000.0);
  // The share of the gap to the new noise value that the filter closes per sample. A start pitch
  // of 800 Hz gives a corner of 1600 Hz and a share of about 0.37; lower pitches give less and a
  // duller noise.
  const double smooth = 1.0 - std::exp(-2.0 * kPi * corner / kSoundRate);
  // The loss per sample, multiplied up in the loop instead of calling exp each time. With a decay
  // of 7, the level after 0.1 s is e^-0.7, about half.
  const double fall = std::exp(-v.decay / kSoundRate);
  double phase = 0, filtered = 0, decay = 1;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double share = static_cast<double>(i) / static_cast<double>(count);
    const double pitch = v.from + (v.to - v.from) * share;
    // The phase is summed step by step because the pitch changes during the glide; multiplying the
    // current pitch by t would give the wrong frequency.
    phase += 2.0 * kPi * pitch / kSoundRate;
    double tone = 0;
    // The tone has two weaker overtones. It is skipped for pure noise, where its weight below
    // would be zero.
    if (v.noise < 1) tone = gSine(phase) + 0.3 * gSine(2 * phase) + 0.1 * gSine(3 * phase);
    filtered += smooth * (noise.dNext() - filtered);
    // A 4 ms rise and a 12 ms fall bring both ends of the voice to near zero, so that it starts
    // and stops without a click.
    const double attack = std::min(1.0, t / 0.004);
    const double release = std::min(1.0, (v.length - t) / 0.012);
    const double envelope = attack * release * decay;
    decay *= fall;
    out[first + i] += v.gain * envelope * ((1 - v.noise) * tone * 0.7 + v.noise * filtered * 2.5);
  }
}

// Sizes the buffer by the voice that ends last, mixes all voices into it and limits the sum. The
// same voices and seed give the same samples.
std::vector<double> pRender(const std::vector<MVoice>& voices, uint32_t seed) {
  double end = 0;
  for (const MVoice& v : voices) end = std::max(end, v.at + v.length);
  // A breath of silence at the end.
  std::vector<double> out(static_cast<size_t>(end * kSoundRate) + kSoundRate / 50, 0.0);
  // One generator runs on through all voices, so their order in the list is part of the result.
  MNoise noise(seed);
  for (const MVoice& v : voices) vAddVoice(out, v, noise);
  // The limit comes after mixing because overlapping voices can add up to more than 1. A sum of
  // 1.0 becomes 0.9 and then about 0.73.
  for (double& s : out) s = dSoftLimit(s * 0.9);
  return out;
}

// A file name relative to the target folder and the voices that make up its sound.
struct MEffect {
  const char* file;
  std::vector<MVoice> voices;
};

// Repeats one voice at the given start times.
std::vector<MVoice> pRepeated(const MVoice& v, std::initializer_list<double> starts) {
  std::vector<MVoice> voices;
  // The template's own start time is replaced by `at`; everything else is kept.
  for (double at : starts) voices.push_back(MVoice{at, v.length, v.from, v.to, v.noise, v.gain, v.decay});
  return voices;
}

// Takes `a` by value so that it can be extended without touching the caller's list. The voices of
// `b` come last and so get the later part of the noise sequence.
std::vector<MVoice> pJoined(std::vector<MVoice> a, const std::vector<MVoice>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// In effect order 0..34, named as the game names the files.
std::vector<MEffect> pSoundEffects() {
  // Templates for pRepeated, which is why they start at 0.
  const MVoice step{0, .06, 800, 800, 1, .6, 20};
  const MVoice thud{0, .2, 90, 50, .4, .9, 12};
  const MVoice knock{0, .08, 1200, 900, .6, .7, 30};
  const MVoice mallet{0, .12, 300, 200, .5, .8, 20};
  const MVoice drum{0, .4, 70, 55, .15, 1, 7};
  const MVoice spark{0, .06, 4000, 4000, 1, .6, 40};
  const MVoice lowStep{0, .06, 500, 500, 1, .6, 20};
  // The position in this list also decides the noise seed, counted from 1 in bWriteAvSamples.
  // Inserting an entry changes the noise in the files after it.
  return {
      {"Jishin.wav", {{0, 1.4, 40, 30, .8, .9, 1.5}, {.1, 1.2, 55, 45, .6, .5, 2}}},
      {"Taifuu.wav", {{0, 1.6, 300, 600, .95, .6, .5}, {.4, 1.2, 500, 250, .95, .5, 1}}},
      {"Kouzui.wav", {{0, 1.5, 200, 120, .9, .7, .8}}},
      {"Error.wav", {{0, .15, 220, 220, 0, .6, 0}, {.2, .25, 180, 180, 0, .6, 0}}},
      {"OK.wav", {{0, .09, 880, 880, 0, .5, 8}, {.07, .12, 1320, 1320, 0, .5, 10}}},
      {"Info.wav", {{0, .2, 660, 660, 0, .5, 6}, {.15, .3, 990, 990, 0, .5, 5}}},
      {"Turn.wav", {{0, .12, 523, 523, 0, .5, 4}, {.12, .12, 659, 659, 0, .5, 4}, {.24, .3, 784, 784, 0, .5, 3}}},
      {"UnitIdou.wav", pRepeated(step, {0, .15, .3})},
      {"MapWar.wav", {{0, .4, 60, 40, .5, .9, 6}, {.05, .5, 1800, 1500, .9, .4, 5}, {.35, .4, 60, 40, .5, .8, 6}}},
      {"Horagai.wav", {{0, 1.2, 147, 150, .05, .7, .3}, {0, 1.2, 294, 300, .05, .25, .5}}},
      {"Kaikon.wav", pRepeated(thud, {0, .35, .7})},
      {"Kensetsu.wav", pRepeated(knock, {0, .25, .5, .75})},
      {"Zanshu.wav", {{0, .25, 3000, 800, 1, .5, 4}, {.25, .3, 80, 40, .5, .9, 10}}},
      {"Kiduchi.wav", pRepeated(mallet, {0, .3, .6})},
      {"Door.wav", {{0, .5, 110, 90, .3, .7, 4}, {0, .5, 420, 380, .2, .2, 6}}},
      {"Yumi.wav", {{0, .35, 330, 300, .1, .6, 8}, {.05, .3, 2500, 1500, 1, .3, 6}}},
      {"Teppou.wav", {{0, .45, 1000, 400, 1, 1, 10}, {0, .2, 120, 60, .3, .8, 15}}},
      {"Taiko.wav", pRepeated(drum, {0, .3, .6})},
      {"Fire.wav", pJoined({{0, 1.2, 2500, 2000, 1, .5, 1}}, pRepeated(spark, {.2, .5, .8}))},
      {"Shouri.wav",
       {{0, .2, 392, 392, 0, .5, 2},
        {.2, .2, 523, 523, 0, .5, 2},
        {.4, .2, 659, 659, 0, .5, 2},
        {.6, .6, 784, 784, 0, .5, 1.5},
        {.6, .6, 523, 523, 0, .3, 1.5}}},
      {"Haiboku.wav", {{0, .4, 392, 392, 0, .5, 1.5}, {.4, .4, 349, 349, 0, .5, 1.5}, {.8, .8, 262, 262, 0, .5, 1}}},
      {"Taihou1.wav", {{0, 1.0, 90, 30, .8, 1, 4}, {0, .5, 1500, 600, 1, .6, 8}}},
      {"Taihou2.wav", {{0, 1.2, 70, 25, .8, 1, 3}, {0, .6, 1200, 500, 1, .6, 6}}},
      {"Taihou3.wav", {{0, 1.4, 60, 20, .85, 1, 2.5}, {0, .7, 1000, 400, 1, .6, 5}}},
      {"Totsuge.wav", pJoined({{0, 1.0, 180, 260, .7, .7, 1}}, pRepeated({0, .3, 70, 50, .2, .8, 7}, {0, .3, .6}))},
      {"Konran.wav", {{0, .8, 300, 200, .2, .5, 1}, {.1, .7, 350, 500, .2, .4, 1}}},
      {"Chouha.wav", {{0, .25, 600, 800, .1, .5, 3}, {.3, .25, 600, 800, .1, .5, 3}}},
      {"UIdou2.wav", pRepeated(lowStep, {0, .18, .36})},
      {"Fune.wav", {{0, 1.5, 400, 300, 1, .5, .6}, {.3, .6, 120, 100, .3, .4, 2}}},
      {"Critical.wav", {{0, .3, 200, 60, .6, 1, 10}, {0, .15, 2500, 1200, 1, .5, 15}}},
      {"Sakamori.wav",
       {{0, .15, 659, 659, 0, .4, 4},
        {.15, .15, 784, 784, 0, .4, 4},
        {.3, .15, 880, 880, 0, .4, 4},
        {.45, .3, 784, 784, 0, .4, 3}}},
      {"Ikkatsu.wav", {{0, .5, 220, 180, .6, .8, 3}, {0, .5, 660, 540, .5, .3, 3}}},
      {"Hakai.wav", {{0, 1.0, 150, 40, .9, 1, 3}, {.1, .8, 3000, 1500, 1, .5, 4}}},
      {"Shouri2.wav", {{0, .25, 523, 523, 0, .5, 2}, {.25, .25, 659, 659, 0, .5, 2}, {.5, .8, 1047, 1047, 0, .5, 1.2}}},
      {"Haiboku2.wav", {{0, .5, 330, 311, 0, .5, 1.2}, {.5, .9, 262, 247, 0, .5, 1}}},
  };
}

// --- Music ---------------------------------------------------------------------------------

// The disc tracks the game plays (its 19 pieces of music use tracks 2 to 20).
constexpr int kFirstTrack = 2;
constexpr int kLastTrack = 20;
// The field battles and the siege.
bool bIsBattleTrack(int track) { return track >= 16 && track <= 18; }

// A short plucked melody over a drone in a five-note scale, different for every
// track; the battle pieces are quicker and carry a drum on every beat.
std::vector<double> pMusicTrack(int track) {
  // Semitones above the root: the five notes of the old court scale over two octaves.
  static const double kScale[] = {0, 1, 5, 7, 8, 12, 13, 17};
  // Seeded by the track number, so a track has the same tune on every run. Root, beat and steps
  // are drawn in turn from this generator; an extra draw would alter everything after it.
  MNoise choice(static_cast<uint32_t>(track) * 7919u);
  // Raises the base pitch by 0 to 4 semitones, so the root lies between 146.83 and about 185 Hz.
  const double root = 146.83 * std::pow(2.0, static_cast<double>(choice.iBelow(5)) / 12.0);
  // Seconds per note. Battle tracks make no draw here; the others get 0.22, 0.24 or 0.26.
  const double beat = bIsBattleTrack(track) ? 0.16 : 0.22 + 0.02 * choice.iBelow(3);
  constexpr int kNotes = 16;
  std::vector<MVoice> voices;
  // The drone: root and fifth through the whole piece.
  const double length = beat * kNotes;
  // Decay 0 keeps the drone level throughout. The second voice, at 0.75 of the root, is the fifth
  // above the first one's half.
  voices.push_back({0, length, root / 2, root / 2, 0, .25, 0});
  voices.push_back({0, length, root * 0.75, root * 0.75, 0, .12, 0});
  int degree = 0;
  for (int i = 0; i < kNotes; ++i) {
    // Mostly steps, sometimes a leap; the last note returns home so the loop joins.
    const int move = static_cast<int>(choice.iBelow(5)) - 2;
    // The clamp keeps `degree` a valid index into the eight entries of kScale.
    degree = i == kNotes - 1 ? 0 : std::clamp(degree + move, 0, 7);
    const double pitch = root * std::pow(2.0, kScale[degree] / 12.0);
    // A note rings 0.6 beat into the next one but stops at the end of the piece. The last note has
    // one beat left, so it gets 1 beat and not 1.6; otherwise it would lengthen the piece.
    const double ring = std::min(beat * 1.6, length - i * beat);
    voices.push_back({i * beat, ring, pitch, pitch, 0.02, .55, 5});
    if (bIsBattleTrack(track)) voices.push_back({i * beat, .15, 70, 55, .2, .7, 12});
  }
  std::vector<double> out = pRender(voices, static_cast<uint32_t>(track));
  // This cuts off the silent tail that pRender adds, which would be heard as a gap at each repeat.
  out.resize(static_cast<size_t>(length * kSoundRate));  // exactly whole beats, to loop
  return out;
}

// --- Movies --------------------------------------------------------------------------------

constexpr int kMovieW = 320;
// Width and height must both be even, because vFillPicture makes one chroma sample from each 2 x 2
// block.
constexpr int kMovieH = 240;
constexpr int kMovieFps = 12;
// 24 pictures at 12 per second make a movie of 2 seconds, or 22050 sound samples.
constexpr int kMovieFrames = 24;
constexpr int kMovieSoundRate = 11025;
constexpr int kMovieSoundFrame = 1024;

// Channels run from 0 to 255 but stay fractional until vFillPicture converts them.
struct MRgb {
  double r, g, b;
};

// Gives `a` at t = 0 and `b` at t = 1. The clamp matters: several painters pass values outside
// that range and count on getting a pure end colour.
MRgb pMix(const MRgb& a, const MRgb& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The colour of pixel (x, y) at time t (seconds) of each movie.
using MPainter = MRgb (*)(int x, int y, double t);

// Jobs take copies of this. `file` points to a string literal, so it stays valid after the list
// from pMovies is gone.
struct MMovie {
  const char* file;
  MPainter paint;
  double toneHz;  // the root of its soft chord
};

// A sunrise over mountains: the opening.
MRgb pPaintOpening(int x, int y, double t) {
  const MRgb sky = pMix({20, 30, 90}, {230, 140, 60}, static_cast<double>(y) / kMovieH);
  // Rows count downwards, so a shrinking sunY lifts the sun, from row 170 to about row 93 in the
  // last picture.
  const double sunX = 160, sunY = 170 - 40 * t;
  const double d = std::sqrt((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY));
  // A solid disc of radius 30, then a glow that fades into the sky over the next 40 pixels. At
  // distance 50 it is half glow, half sky.
  MRgb c = d < 30 ? MRgb{255, 220, 120} : pMix({255, 200, 100}, sky, (d - 30) / 40);
  const double ridge = 180 + 20 * gSine(x * 0.03) + 10 * gSine(x * 0.11 + 1);
  // Drawn last so that the mountains hide the sun while it is low. The ridge stays between rows
  // 150 and 210.
  if (y > ridge) c = {30, 25, 35};
  return c;
}

// Gold rings spreading from the centre: the ending.
MRgb pPaintEnding(int x, int y, double t) {
  const double d = std::sqrt((x - 160.0) * (x - 160.0) + (y - 120.0) * (y - 120.0));
  // Rings lie about 52 pixels apart. Subtracting t * 4 moves them outwards at about 33 pixels per
  // second.
  const double ring = 0.5 + 0.5 * gSine(d * 0.12 - t * 4);
  return pMix({120, 80, 10}, {250, 210, 90}, ring);
}

// A temple in flames.
MRgb pPaintHonnouji(int x, int y, double t) {
  const double flicker = 0.5 + 0.5 * gSine(x * 0.09 + y * 0.05 - t * 14) * gSine(x * 0.031 + t * 5);
  // The height factor is 1.6 in the top row and 0.8 halfway down; pMix cuts products above 1 to
  // the full flame colour.
  MRgb c = pMix({60, 10, 0}, {255, 150, 20}, flicker * (1.0 - static_cast<double>(y) / kMovieH) * 1.6);
  // The roof's half width grows by 2 pixels per row, from 72 to 108, over a hall with a half width
  // of 80.
  const bool roof = y > 120 && y < 140 && std::abs(x - 160) < 70 + (y - 120) * 2;
  const bool hall = y >= 140 && y < 210 && std::abs(x - 160) < 80;
  if (roof || hall) c = {20, 10, 10};
  return c;
}

// Smoke drifting over a grey field after the battle.
MRgb pPaintAftermath(int x, int y, double t) {
  // The product of two waves gives patches instead of stripes. The pattern moves left at 30 and
  // down at 10 pixels per second.
  const double drift = gSine((x + t * 30) * 0.04) * gSine((y - t * 10) * 0.06);
  return pMix({60, 65, 80}, {150, 150, 160}, 0.5 + 0.5 * drift);
}

// Three arrows crossing a green field.
MRgb pPaintSanshi(int x, int y, double t) {
  MRgb c = pMix({40, 110, 50}, {120, 170, 90}, static_cast<double>(y) / kMovieH);
  for (int k = 0; k < 3; ++k) {
    // The left end of the shaft wraps from the right edge back to -60, where the 60-pixel shaft is
    // just out of view. For k = 2 in the last picture, 387.5 wraps to 7.5 and gives -52.5.
    const double ax = std::fmod(t * 150 + k * 50, kMovieW + 60) - 60;
    const int ay = 70 + k * 50;
    if (y >= ay - 2 && y <= ay + 2 && x >= ax && x <= ax + 60) c = {90, 60, 30};
    // The head tapers from 6 rows on either side of the shaft's middle to a point 6 pixels further
    // on.
    if (std::abs(y - ay) <= 6 - (x - (ax + 60)) && x >= ax + 60 && x <= ax + 66) c = {200, 200, 210};
  }
  return c;
}

std::vector<MMovie> pMovies() {
  return {
      {"Honnouji.avi", pPaintHonnouji, 110}, {"HAfter2.avi", pPaintAftermath, 98}, {"Sanshi.avi", pPaintSanshi, 131},
      {"Opening.avi", pPaintOpening, 147},   {"Ending.avi", pPaintEnding, 165},
  };
}

// Closes the file before freeing the context, which does not do so itself. This is also how the
// file gets closed after a successful write. `pb` is still null if bWrite failed before opening
// the file.
struct MOutputDeleter {
  void operator()(AVFormatContext* c) const {
    if (c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};
using MOutputPtr = std::unique_ptr<AVFormatContext, MOutputDeleter>;
using host::ffmpeg::CodecPtr;
using host::ffmpeg::FramePtr;
using host::ffmpeg::PacketPtr;

std::string sAvError(const char* what, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::string(what) + ": " + text;
}

// One encoder with its stream in the file.
struct MTrack {
  CodecPtr codec;
  // Owned by the output context and freed with it.
  AVStream* stream = nullptr;
};

// Writes one movie. bWrite sets up the container, both encoders and the header, then feeds
// pictures and sound through bSend, flushes and writes the trailer. Both tracks share packet_,
// which works because bSend empties an encoder before it returns.
class MMovieWriter {
 public:
  bool bWrite(const fs::path& file, const MMovie& movie, std::string& error);

 private:
  bool bOpenVideo(std::string& error);
  bool bOpenAudio(std::string& error);
  bool bSend(MTrack& track, const AVFrame* frame, std::string& error);
  void vFillPicture(AVFrame* frame, const MMovie& movie, int index);

  // Holds the full-size colours for the chroma pass; as a member it keeps its memory from picture
  // to picture.
  std::vector<MRgb> rgb_;  // the picture being drawn
  MOutputPtr output_;
  MTrack video_, audio_;
  PacketPtr packet_;
};

// Needs output_ to be set, and must run before the header is written, because the header describes
// the streams added here.
bool MMovieWriter::bOpenVideo(std::string& error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    error = "no MPEG-4 encoder in this FFmpeg";
    return false;
  }
  video_.codec.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = video_.codec.get();
  c->width = kMovieW;
  c->height = kMovieH;
  c->time_base = {1, kMovieFps};
  c->framerate = {kMovieFps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // One key frame per second of film.
  c->gop_size = kMovieFps;
  c->max_b_frames = 0;
  c->thread_count = 1;  // the same bytes on every machine
  // With the quality-scale flag the encoder keeps to a fixed quantiser, here 5 in the library's
  // lambda units, instead of aiming at a bit rate.
  c->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  c->global_quality = FF_QP2LAMBDA * 5;
  // Has to be set before avcodec_open2, because the encoder decides there where its header data
  // goes.
  if (output_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int code = avcodec_open2(c, codec, nullptr);
  if (code < 0) {
    error = sAvError("cannot start the MPEG-4 encoder", code);
    return false;
  }
  video_.stream = avformat_new_stream(output_.get(), nullptr);
  // Copied after opening, so that header data produced by the encoder reaches the stream.
  if (!video_.stream || avcodec_parameters_from_context(video_.stream->codecpar, c) < 0) {
    error = "cannot add the picture stream";
    return false;
  }
  video_.stream->time_base = c->time_base;
  return true;
}

// The counterpart of bOpenVideo, with the same place in the order of calls. PCM has no fixed frame
// size, so the shorter last block of sound is accepted.
bool MMovieWriter::bOpenAudio(std::string& error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_U8);
  if (!codec) {
    error = "no PCM encoder in this FFmpeg";
    return false;
  }
  audio_.codec.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = audio_.codec.get();
  c->sample_fmt = AV_SAMPLE_FMT_U8;
  c->sample_rate = kMovieSoundRate;
  av_channel_layout_default(&c->ch_layout, 1);
  // One tick per sample, so the sound's timestamps are plain sample counts.
  c->time_base = {1, kMovieSoundRate};
  c->flags |= AV_CODEC_FLAG_BITEXACT;
  int code = avcodec_open2(c, codec, nullptr);
  if (code < 0) {
    error = sAvError("cannot start the PCM encoder", code);
    return false;
  }
  audio_.stream = avformat_new_stream(output_.get(), nullptr);
  if (!audio_.stream || avcodec_parameters_from_context(audio_.stream->codecpar, c) < 0) {
    error = "cannot add the sound stream";
    return false;
  }
  audio_.stream->time_base = c->time_base;
  return true;
}

// Hands one frame to the encoder and writes every packet that is ready. A null frame tells the
// encoder that no more will come and drains what it still holds.
bool MMovieWriter::bSend(MTrack& track, const AVFrame* frame, std::string& error) {
  int code = avcodec_send_frame(track.codec.get(), frame);
  if (code < 0) {
    error = sAvError("cannot encode", code);
    return false;
  }
  while ((code = avcodec_receive_packet(track.codec.get(), packet_.get())) == 0) {
    // The muxer may have picked another time base for the stream when the header was written, so
    // timestamps are converted from the encoder's.
    av_packet_rescale_ts(packet_.get(), track.codec->time_base, track.stream->time_base);
    packet_->stream_index = track.stream->index;
    // Takes over the packet's data and leaves packet_ blank for the next round. It may hold
    // packets back to keep the two streams in time order.
    code = av_interleaved_write_frame(output_.get(), packet_.get());
    if (code < 0) {
      error = sAvError("cannot write", code);
      return false;
    }
  }
  // EAGAIN means the encoder wants another frame and EOF that it is fully drained; both are normal
  // ends of the loop.
  if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) {
    error = sAvError("cannot encode", code);
    return false;
  }
  return true;
}

// Paints the picture at time index / 12 and converts it to YUV 4:2:0. The frame must be writable
// and have the movie's size.
void MMovieWriter::vFillPicture(AVFrame* frame, const MMovie& movie, int index) {
  const double t = static_cast<double>(index) / kMovieFps;
  // Limited-range BT.601, each chroma sample the mean of its 2 x 2 block.
  std::vector<MRgb>& rgb = rgb_;
  rgb.resize(static_cast<size_t>(kMovieW) * kMovieH);
  for (int y = 0; y < kMovieH; ++y) {
    for (int x = 0; x < kMovieW; ++x) {
      const MRgb c = movie.paint(x, y, t);
      rgb[static_cast<size_t>(y) * kMovieW + x] = c;
      // Rows are linesize bytes apart, which can be more than the width. Black gives 16 and white
      // 235.
      frame->data[0][y * frame->linesize[0] + x] =
          static_cast<uint8_t>(std::clamp(16 + (65.7 * c.r + 129.1 * c.g + 25.1 * c.b) / 256, 0.0, 255.0));
    }
  }
  for (int y = 0; y < kMovieH / 2; ++y) {
    for (int x = 0; x < kMovieW / 2; ++x) {
      MRgb c{0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // k runs through the block as upper left, upper right, lower left, lower right.
        const MRgb& p = rgb[static_cast<size_t>(2 * y + k / 2) * kMovieW + 2 * x + k % 2];
        c = {c.r + p.r / 4, c.g + p.g / 4, c.b + p.b / 4};
      }
      // The three factors add up to zero, here and in the next plane, so any grey gives the
      // neutral value 128.
      frame->data[1][y * frame->linesize[1] + x] =
          static_cast<uint8_t>(std::clamp(128 + (-37.9 * c.r - 74.5 * c.g + 112.4 * c.b) / 256, 0.0, 255.0));
      frame->data[2][y * frame->linesize[2] + x] =
          static_cast<uint8_t>(std::clamp(128 + (112.4 * c.r - 94.2 * c.g - 18.2 * c.b) / 256, 0.0, 255.0));
    }
  }
}

bool MMovieWriter::bWrite(const fs::path& file, const MMovie& movie, std::string& error) {
  AVFormatContext* raw = nullptr;
  int code = avformat_alloc_output_context2(&raw, nullptr, "avi", file.c_str());
  if (code < 0 || !raw) {
    error = sAvError("cannot make an AVI file", code);
    return false;
  }
  // From here on output_ owns the context, and each early return below frees it.
  output_.reset(raw);
  output_->flags |= AVFMT_FLAG_BITEXACT;  // no library version in the file
  packet_.reset(av_packet_alloc());
  if (!packet_ || !bOpenVideo(error) || !bOpenAudio(error)) return false;
  // Opened after the encoders, so a missing encoder does not leave an empty file behind.
  if ((code = avio_open(&output_->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = sAvError(("cannot create " + file.string()).c_str(), code);
    return false;
  }
  if ((code = avformat_write_header(output_.get(), nullptr)) < 0) {
    error = sAvError("cannot write the AVI header", code);
    return false;
  }

  FramePtr picture(av_frame_alloc());
  FramePtr sound(av_frame_alloc());
  if (!picture || !sound) {
    error = "out of memory";
    return false;
  }
  // Format and size must be set before the buffer is requested, since they decide how large it is.
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = kMovieW;
  picture->height = kMovieH;
  if (av_frame_get_buffer(picture.get(), 0) < 0) {
    error = "out of memory";
    return false;
  }

  // A soft chord that swells and fades over the whole movie.
  const int totalSamples = kMovieFrames * kMovieSoundRate / kMovieFps;
  int64_t samplesDone = 0;
  for (int i = 0; i < kMovieFrames; ++i) {
    // The encoder may still hold a reference to the previous picture; in that case this gives the
    // frame a buffer of its own.
    if (av_frame_make_writable(picture.get()) < 0) {
      error = "cannot write into a picture";
      return false;
    }
    vFillPicture(picture.get(), movie, i);
    picture->pts = i;
    if (!bSend(video_, picture.get(), error)) return false;

    // The sound up to the end of this picture's time, in frames of the same size.
    const int64_t until = static_cast<int64_t>(i + 1) * kMovieSoundRate / kMovieFps;
    // Only whole blocks are sent until the last picture, which also takes the rest: 22050 samples
    // are 21 blocks of 1024 and one of 546.
    while (samplesDone + kMovieSoundFrame <= until || (i == kMovieFrames - 1 && samplesDone < totalSamples)) {
      const int n = static_cast<int>(std::min<int64_t>(kMovieSoundFrame, totalSamples - samplesDone));
      // Drops the old buffer and resets the fields, so they are all set again for each block.
      av_frame_unref(sound.get());
      sound->format = AV_SAMPLE_FMT_U8;
      sound->sample_rate = kMovieSoundRate;
      av_channel_layout_default(&sound->ch_layout, 1);
      sound->nb_samples = n;
      if (av_frame_get_buffer(sound.get(), 0) < 0) {
        error = "out of memory";
        return false;
      }
      for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(samplesDone + k) / kMovieSoundRate;
        // Half a sine wave over the whole length: silent at both ends, loudest in the middle.
        const double swell = gSine(kPi * std::min(1.0, t / (static_cast<double>(totalSamples) / kMovieSoundRate)));
        // Root, fifth and octave with weights 1, 0.6 and 0.4. Dividing by their sum of 2 keeps s
        // within -1 to 1.
        const double s = swell *
                         (gSine(2 * kPi * movie.toneHz * t) + 0.6 * gSine(2 * kPi * movie.toneHz * 1.5 * t) +
                          0.4 * gSine(2 * kPi * movie.toneHz * 2 * t)) /
                         2.0;
        // Unsigned 8-bit sound has its silence at 128; the chord stays between 38 and 218.
        sound->data[0][k] = static_cast<uint8_t>(std::clamp(128 + s * 90, 0.0, 255.0));
      }
      sound->pts = samplesDone;
      samplesDone += n;
      if (!bSend(audio_, sound.get(), error)) return false;
    }
  }
  // Both encoders must be drained before the trailer, which completes the file.
  if (!bSend(video_, nullptr, error) || !bSend(audio_, nullptr, error)) return false;
  if ((code = av_write_trailer(output_.get())) < 0) {
    error = sAvError("cannot finish the AVI file", code);
    return false;
  }
  return true;
}

// --- Files ---------------------------------------------------------------------------------

bool bWriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // One test is enough: a failed open or write leaves its error set, and close reports data that
  // could not be flushed.
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Pads to two digits, so track 2 becomes Track02.wav. The file list and the writer both use it and
// so agree on the names.
std::string sTrackFileName(int track) {
  char name[32];
  std::snprintf(name, sizeof name, "Track%02d.wav", track);
  return name;
}

}  // namespace

// Walks the same tables and track range as bWriteAvSamples, so a new effect or movie shows up in
// both without further work.
std::vector<std::string> sAvSampleFileNames() {
  std::vector<std::string> names;
  for (const MEffect& e : pSoundEffects()) names.push_back(e.file);
  for (int track = kFirstTrack; track <= kLastTrack; ++track) {
    names.push_back(std::string("Music/") + sTrackFileName(track));
  }
  for (const MMovie& m : pMovies()) names.push_back(std::string("Movie/") + m.file);
  return names;
}

bool bWriteAvSamples(const fs::path& folder, std::string& error) {
  std::error_code code;
  fs::create_directories(folder / "Music", code);
  // Skipped after a failure, so that `code` still holds the first error.
  if (!code) fs::create_directories(folder / "Movie", code);
  if (code) {
    error = "cannot create the folders in " + folder.string() + ": " + code.message();
    return false;
  }
  // The effects, each track and each movie are made side by side; each job has its
  // own state, so the bytes do not depend on the order they finish in.
  std::vector<std::future<std::string>> jobs;
  // All effects share one job and are written in list order, which gives each its seed. The job
  // stops at the first file that fails.
  jobs.push_back(std::async(std::launch::async, [folder] {
    std::string message;
    uint32_t seed = 1;
    for (const MEffect& effect : pSoundEffects()) {
      if (!bWriteBytes(folder / effect.file, pWavFile(pRender(effect.voices, seed++)), message)) break;
    }
    return message;
  }));
  for (int track = kFirstTrack; track <= kLastTrack; ++track) {
    jobs.push_back(std::async(std::launch::async, [folder, track] {
      std::string message;
      // The result can be ignored because the message carries it: an empty string means success.
      bWriteBytes(folder / "Music" / sTrackFileName(track), pWavFile(pMusicTrack(track)), message);
      return message;
    }));
  }
  for (const MMovie& movie : pMovies()) {
    // The movie is captured by value, as the list it comes from is gone once the loop ends.
    jobs.push_back(std::async(std::launch::async, [folder, movie] {
      std::string message;
      MMovieWriter writer;
      if (!writer.bWrite(folder / "Movie" / movie.file, movie, message)) {
        message = std::string(movie.file) + ": " + message;
      }
      return message;
    }));
  }
  error.clear();
  for (auto& job : jobs) {
    // Every job is waited for, even after a failure. The message kept is the first in the order
    // the jobs were started, not the first to occur.
    std::string message = job.get();
    if (error.empty()) error = std::move(message);
  }
  return error.empty();
}

}  // namespace zmtools
