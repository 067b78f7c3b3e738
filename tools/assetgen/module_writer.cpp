/*
 * Turns a ModSong into the bytes of a module: title, 31 sample headers, the order table, the tag,
 * the patterns and last the sample data. Nothing separates these parts, so a reader finds each one
 * by the sizes and counts before it, and the lengths in the headers must match the data appended
 * at the end. The limits are checked before any output is built.
 */
#include "module_writer.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

// Cuts long text and fills short text with zeros; text of the full width gets no terminator.
void PutText(std::string& out, const std::string& text, size_t width) {
    std::string t = text.substr(0, width);
    out += t;
    out.append(width - t.size(), '\0');
}

void PutWordBE(std::string& out, int v) {
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

}  // namespace

// Halving a period doubles the pitch, so a shift moves up by octaves: A is 508, 254, 127.
int NotePeriod(int octave, int semitone) {
    static const int kOctave1[12] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453};
    if (octave < 1 || octave > 3 || semitone < 0 || semitone > 11) throw std::invalid_argument("note out of range");
    return kOctave1[semitone] >> (octave - 1);
}

std::string WriteMod(const ModSong& song) {
    if (song.samples.size() > 31) throw std::invalid_argument("a module holds at most 31 samples");
    if (song.order.empty() || song.order.size() > 128) throw std::invalid_argument("a module plays 1 to 128 patterns");
    std::string out;
    PutText(out, song.title, 20);
    for (size_t i = 0; i < 31; ++i) {
        ModSample s = i < song.samples.size() ? song.samples[i] : ModSample{};
        // Pads the copy only, so the length counts whole words; the data loop below adds the same
        // byte.
        if (s.data.size() % 2) s.data.push_back(0);
        PutText(out, s.name, 22);
        PutWordBE(out, static_cast<int>(s.data.size() / 2));
        out.push_back(0);  // finetune
        out.push_back(static_cast<char>(std::clamp(s.volume, 0, 64)));
        PutWordBE(out, s.loopLength > 0 ? s.loopStart / 2 : 0);
        // A length of one word marks a sample without a loop.
        PutWordBE(out, s.loopLength > 0 ? s.loopLength / 2 : 1);
    }
    out.push_back(static_cast<char>(song.order.size()));
    out.push_back(127);
    for (size_t i = 0; i < 128; ++i) out.push_back(static_cast<char>(i < song.order.size() ? song.order[i] : 0));
    out += "M.K.";
    // Readers derive the pattern count from the highest number in the order table, so a number
    // without a pattern is written as a blank one.
    int patterns = *std::max_element(song.order.begin(), song.order.end()) + 1;
    for (int p = 0; p < patterns; ++p) {
        ModPattern pattern = p < static_cast<int>(song.patterns.size()) ? song.patterns[p] : ModPattern{};
        for (const ModRow& row : pattern)
            for (const ModNote& n : row) {
                // The sample number is split: sample 18 with period 428 starts with the bytes 0x11
                // 0xAC, and its low digit 2 opens the third.
                out.push_back(static_cast<char>((n.sample & 0xF0) | ((n.period >> 8) & 0x0F)));
                out.push_back(static_cast<char>(n.period & 0xFF));
                out.push_back(static_cast<char>(((n.sample & 0x0F) << 4) | (n.effect & 0x0F)));
                out.push_back(static_cast<char>(n.param & 0xFF));
            }
    }
    for (const ModSample& s : song.samples) {
        out.append(reinterpret_cast<const char*>(s.data.data()), s.data.size());
        if (s.data.size() % 2) out.push_back(0);
    }
    return out;
}

}  // namespace assetgen
