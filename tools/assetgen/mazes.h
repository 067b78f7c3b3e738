#pragma once
#include <cstdint>
#include <string>

namespace assetgen {

// The colours of one maze picture (red in the low byte, as the metafile holds them).
struct MazeTheme {
    uint32_t hedge, bush, bushLight;  // what lies between the corridors
    uint32_t wall;                    // the line that borders every corridor
    uint32_t floor, trail;            // the corridor and the dotted trail along its middle
    uint32_t pad, padRing;            // the dark disc under each station, where its number shows
    uint32_t start, goal;             // under the animal and under the food
    uint32_t panel, panelRing, band;  // behind the counting grid and behind the instruction
};

const MazeTheme& MazeThemeOf(int maze);  // maze 1..6
// The maze picture as a placeable metafile, 800 x 600 pixels at 96 dots per inch.
std::string MazeMetafile(int maze);

}  // namespace assetgen
