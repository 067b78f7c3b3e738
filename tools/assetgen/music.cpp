// The music of data/: cheerful loops built from public-domain children's songs, played by
// instruments synthesised here and written as four-channel tracker modules.
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assetgen.h"
#include "module_writer.h"

namespace assetgen {
namespace {

// Melodies as "note octave:rows" tokens, a quarter note being 4 rows; R is a rest.
struct Tune {
    // Name of the file under data/. The contents are the same kind of module whatever the
    // extension, because GenerateMusic passes each tune through WriteMod.
    const char* file;
    const char* title;
    int wave;       // lead instrument: 0 square, 1 narrow pulse, 2 triangle, 3 saw
    // Added to the melody by Parse and to the bass by BassRoot, while the drums keep fixed
    // pitches. It must not take a note below C of octave 1, because Compose reads a negative
    // semitone as a rest.
    int transpose;  // semitones
    const char* melody;
};

// A new entry is enough to get another file, since GenerateMusic walks this table. A melody must
// last 1 to 8192 rows, as WriteMod accepts 1 to 128 patterns of 64 rows.
const Tune kTunes[] = {
    {"m0a.numi", "twinkle", 0, 0,
     "C2:4 C2:4 G2:4 G2:4 A2:4 A2:4 G2:8 F2:4 F2:4 E2:4 E2:4 D2:4 D2:4 C2:8 "
     "G2:4 G2:4 F2:4 F2:4 E2:4 E2:4 D2:8 G2:4 G2:4 F2:4 F2:4 E2:4 E2:4 D2:8 "
     "C2:4 C2:4 G2:4 G2:4 A2:4 A2:4 G2:8 F2:4 F2:4 E2:4 E2:4 D2:4 D2:4 C2:8"},
    {"m0.numi", "joy", 2, 2,
     "E2:4 E2:4 F2:4 G2:4 G2:4 F2:4 E2:4 D2:4 C2:4 C2:4 D2:4 E2:4 E2:6 D2:2 D2:8 "
     "E2:4 E2:4 F2:4 G2:4 G2:4 F2:4 E2:4 D2:4 C2:4 C2:4 D2:4 E2:4 D2:6 C2:2 C2:8"},
    {"m1.numi", "brother", 0, 0,
     "C2:4 D2:4 E2:4 C2:4 C2:4 D2:4 E2:4 C2:4 E2:4 F2:4 G2:8 E2:4 F2:4 G2:8 "
     "G2:2 A2:2 G2:2 F2:2 E2:4 C2:4 G2:2 A2:2 G2:2 F2:2 E2:4 C2:4 C2:4 G1:4 C2:8 C2:4 G1:4 C2:8"},
    {"m2.numi", "bridge", 1, 3,
     "G2:6 A2:2 G2:4 F2:4 E2:4 F2:4 G2:8 D2:4 E2:4 F2:8 E2:4 F2:4 G2:8 "
     "G2:6 A2:2 G2:4 F2:4 E2:4 F2:4 G2:8 D2:8 G2:8 E2:4 C2:12"},
    {"m3.numi", "lamb", 3, 5,
     "E2:6 D2:2 C2:4 D2:4 E2:4 E2:4 E2:8 D2:4 D2:4 D2:8 E2:4 G2:4 G2:8 "
     "E2:6 D2:2 C2:4 D2:4 E2:4 E2:4 E2:4 E2:4 D2:4 D2:4 E2:4 D2:4 C2:16"},
    {"m4.numi", "boat", 2, 0,
     "C2:6 C2:6 C2:4 D2:2 E2:6 E2:4 D2:2 E2:4 F2:2 G2:12 "
     "C3:2 C3:2 C3:2 G2:2 G2:2 G2:2 E2:2 E2:2 E2:2 C2:2 C2:2 C2:2 G2:4 F2:2 E2:4 D2:2 C2:12"},
    {"m5.numi", "farm", 0, 5,
     "G2:4 G2:4 G2:4 D2:4 E2:4 E2:4 D2:8 B2:4 B2:4 A2:4 A2:4 G2:12 D2:4 "
     "G2:4 G2:4 G2:4 D2:4 E2:4 E2:4 D2:8 B2:4 B2:4 A2:4 A2:4 G2:16"},
    {"m6.numi", "doodle", 1, 0,
     "C2:4 C2:4 D2:4 E2:4 C2:4 E2:4 D2:4 G1:4 C2:4 C2:4 D2:4 E2:4 C2:8 B1:8 "
     "C2:4 C2:4 D2:4 E2:4 F2:4 E2:4 D2:4 C2:4 B1:4 G1:4 A1:4 B1:4 C2:8 C2:8"},
    {"m7.numi", "oldman", 3, 2,
     "G2:4 E2:4 G2:8 G2:4 E2:4 G2:8 A2:4 G2:4 F2:4 E2:4 D2:4 E2:4 F2:8 "
     "E2:4 F2:4 G2:4 C2:4 C2:2 C2:2 C2:4 C2:2 D2:2 E2:2 F2:2 G2:8 G2:4 D2:4 D2:4 F2:4 E2:4 D2:4 C2:8"},
    {"m8.numi", "bells", 0, 0,
     "E2:4 E2:4 E2:8 E2:4 E2:4 E2:8 E2:4 G2:4 C2:6 D2:2 E2:16 "
     "F2:4 F2:4 F2:6 F2:2 F2:4 E2:4 E2:4 E2:2 E2:2 E2:4 D2:4 D2:4 E2:4 D2:8 G2:8"},
    {"m9.numi", "cuckoo", 2, 7,
     "G2:8 E2:8 G2:8 E2:8 D2:4 C2:4 D2:4 C2:4 D2:16 "
     "D2:8 F2:8 D2:8 F2:8 E2:4 D2:4 E2:4 D2:4 C2:16"},
    {"0.xm", "march", 3, 4,
     "C2:2 E2:2 G2:4 G2:2 G2:2 A2:2 G2:2 F2:2 E2:2 D2:8 "
     "D2:2 F2:2 A2:4 A2:2 A2:2 B2:2 A2:2 G2:2 F2:2 E2:8 "
     "C2:2 E2:2 G2:4 C3:4 B2:2 A2:2 G2:4 F2:2 D2:2 C2:8 R:8"},
};

// Even, because the module stores loop points in two-byte words: 32 bytes become 16. One pass
// through the loop is one cycle, so a length of 16 would sound the same note an octave higher.
constexpr int kLen = 32;  // one cycle of a looped waveform

ModSample Waveform(int kind) {
    ModSample s;
    s.name = "lead";
    for (int i = 0; i < kLen; ++i) {
        double t = static_cast<double>(i) / kLen;
        // The square stays high for 16 samples and the narrow pulse for 8. The triangle climbs
        // from -1 to 1 at i = 16 and falls again; a kind other than 0, 1 or 2 gives the saw.
        double v = kind == 0 ? (t < 0.5 ? 1 : -1)
                 : kind == 1 ? (t < 0.25 ? 1 : -1)
                 : kind == 2 ? (t < 0.5 ? 4 * t - 1 : 3 - 4 * t)
                             : 2 * t - 1;
        s.data.push_back(static_cast<int8_t>(std::lround(v * 70)));
    }
    s.volume = 40;
    s.loopStart = 0;
    s.loopLength = kLen;
    return s;
}

ModSample Bass() {
    ModSample s = Waveform(2);
    s.name = "bass";
    s.volume = 48;
    return s;
}

// A short decaying thump and a tick of noise, from a fixed seed so every build is the same.
ModSample Drum(bool hat) {
    // The loop fields keep their default of 0, so a drum plays once.
    ModSample s;
    s.name = hat ? "hat" : "kick";
    unsigned seed = hat ? 99 : 7;
    int length = hat ? 400 : 1600;
    for (int i = 0; i < length; ++i) {
        // Long enough to die away: about 1 percent or less is left at the end of either drum, so
        // it stops without a click.
        double env = std::exp(-static_cast<double>(i) / (hat ? 80 : 350));
        double v;
        if (hat) {
            // Unsigned overflow wraps by definition, which keeps the sequence repeatable. Bits 16
            // to 23 are then mapped from 0..255 to -1..1.
            seed = seed * 1103515245u + 12345u;
            v = (((seed >> 16) & 0xFF) / 127.5 - 1) * env;
        } else {
            // The phase is i times a falling factor, so the pitch drops twice as fast as the
            // factor: from 60 cycles per 8287 samples at the start to 20 at i = 1000.
            v = std::sin(2 * M_PI * i * (60.0 - i * 0.02) / 8287.0) * env;
        }
        s.data.push_back(static_cast<int8_t>(std::lround(v * 110)));
    }
    s.volume = hat ? 20 : 50;
    return s;
}

struct Note {
    int semitone;  // from C of octave 1, -1 for a rest
    int rows;
};

// Splits the melody at white space and does not validate the tokens. With no transposition A2:4
// becomes semitone 12 + 9 = 21 for 4 rows.
std::vector<Note> Parse(const char* melody, int transpose) {
    static const char* names = "C D EF G A B";
    std::vector<Note> notes;
    std::istringstream in(melody);
    std::string token;
    while (in >> token) {
        size_t colon = token.find(':');
        int rows = std::stoi(token.substr(colon + 1));
        if (token[0] == 'R') {
            notes.push_back({-1, rows});
            continue;
        }
        // The position of a letter in names is its semitone, the blanks standing for the sharps: E
        // is at 4 and F directly after it at 5.
        int semi = static_cast<int>(std::string(names).find(token[0]));
        size_t at = 1;
        if (token[at] == '#') semi += 1, ++at;
        int octave = token[at] - '0';
        notes.push_back({(octave - 1) * 12 + semi + transpose, rows});
    }
    return notes;
}

// Shifts by whole octaves into the three that NotePeriod accepts, so the note keeps its name: 38
// becomes 26, which is octave 3, semitone 2, period 190.
int Period(int semitone) {
    while (semitone >= 36) semitone -= 12;
    while (semitone < 0) semitone += 12;
    return NotePeriod(semitone / 12 + 1, semitone % 12);
}

// The bass follows the melody's harmony roughly: the tonic, the subdominant or the dominant.
int BassRoot(int melodySemitone, int transpose) {
    // Undoes the transposition to compare with the untransposed scale; the second modulo keeps
    // negative differences in 0..11. F2 in a tune transposed by 2 is 19, degree 5, and gives the
    // bass note 5 + 2 = 7.
    int degree = ((melodySemitone - transpose) % 12 + 12) % 12;
    int root = degree == 5 || degree == 9 ? 5 : degree == 7 || degree == 11 || degree == 2 ? 7 : 0;
    return root + transpose;
}

ModSong Compose(const Tune& tune) {
    ModSong song;
    song.title = tune.title;
    // The order matters: the notes below refer to these by number from 1, so lead is 1, bass 2,
    // kick 3 and hat 4.
    song.samples = {Waveform(tune.wave), Bass(), Drum(false), Drum(true)};
    std::vector<Note> notes = Parse(tune.melody, tune.transpose);
    int total = 0;
    for (const Note& n : notes) total += n.rows;
    // Rounds up. The 96 rows of the march need 2 patterns, and the break set below lands on row
    // 95, which is row 31 of the second.
    int patterns = (total + 63) / 64;
    song.patterns.assign(patterns, ModPattern{});
    auto at = [&](int row) -> ModRow& { return song.patterns[row / 64][row % 64]; };
    int row = 0;
    for (const Note& n : notes) {
        if (n.semitone >= 0) {
            // The lead sounds an octave above the written melody, which leaves room for the bass
            // below it.
            at(row)[0] = {Period(n.semitone + 12), 1, 0, 0};
        }
        row += n.rows;
    }
    for (int r = 0; r < patterns * 64; r += 4) {
        // The harmony of the melody note sounding at this beat.
        int sounding = tune.transpose, acc = 0;
        // Finds the last note that starts at or before row r. In twinkle, row 8 takes the G that
        // starts there, so the bass plays 7. A rest leaves the previous root standing.
        for (const Note& n : notes) {
            if (acc > r) break;
            if (n.semitone >= 0) sounding = BassRoot(n.semitone, tune.transpose);
            acc += n.rows;
        }
        if (r < total) at(r)[1] = {Period(sounding), 2, 0, 0};
        // Kick and hat take turns on the beats: rows 0 and 8 kick, rows 4 and 12 hat. The hat
        // between beats has half this period, so it sounds an octave higher and lasts half as
        // long.
        if (r < total) at(r)[2] = {NotePeriod(2, 0), r % 8 == 0 ? 3 : 4, 0, 0};
        if (r + 2 < total) at(r + 2)[3] = {NotePeriod(3, 0), 4, 0, 0};
    }
    // End the song where the melody ends so the loop has no silent tail.
    if (total % 64) at(total - 1)[3].effect = 0xD;
    for (int p = 0; p < patterns; ++p) song.order.push_back(p);
    return song;
}

}  // namespace

void GenerateMusic(const Tree& tree) {
    for (const Tune& t : kTunes) {
        std::string bytes = WriteMod(Compose(t));
        // Binary mode, because text mode on Windows would expand each byte of value 10 and shift
        // everything after it.
        std::ofstream out(tree.data / t.file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // An open that failed leaves the stream in a failed state, so this check reports it as
        // well.
        if (!out) throw std::runtime_error(std::string("cannot write ") + t.file);
    }
}

}  // namespace assetgen
