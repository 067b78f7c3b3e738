#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Four-channel tracker modules ("M.K." format), which every module player reads.

struct ModSample {
    std::string name;
    std::vector<int8_t> data;  // signed 8-bit, an even number of bytes
    int volume = 64;           // 0..64
    int loopStart = 0;         // bytes; loopLength 0 plays once
    int loopLength = 0;
};

struct ModNote {
    int period = 0;  // 0: no new note
    int sample = 0;  // 1-based; 0 keeps the channel's sample
    int effect = 0;
    int param = 0;
};

using ModRow = std::array<ModNote, 4>;
using ModPattern = std::array<ModRow, 64>;

struct ModSong {
    std::string title;
    std::vector<ModSample> samples;  // at most 31
    std::vector<ModPattern> patterns;
    std::vector<int> order;  // pattern numbers, played in turn and then from the start again
};

// The Amiga period of a note: octave 1..3, semitone 0 (C) .. 11 (B).
int NotePeriod(int octave, int semitone);
std::string WriteMod(const ModSong& song);

}  // namespace assetgen
