#pragma once
// Where the labyrinth's stations, animal and food stand in each of its six mazes, and the middle
// of the screen where the counting grid shows. The maze pictures are drawn around these places,
// so the form and the picture generator both read them from here.

namespace numi::maze {

struct Place {
    int left, top;
};

struct Layout {
    Place stations[11];  // Btn0 .. Btn10
    Place animal;        // Image_zwierz at the start
    Place food;          // Image_jedzonko at the exit
};

constexpr int kMazeCount = 6;
constexpr int kStationSize = 41;  // the stations are square buttons
constexpr int kIconSize = 32;     // animal and food

constexpr Layout kLayouts[kMazeCount] = {
    {{{18, 117}, {73, 117}, {72, 311}, {171, 371}, {242, 205}, {374, 114}, {510, 109}, {681, 60}, {628, 232}, {680, 366}, {737, 533}},
     {24, 175}, {745, 492}},
    {{{16, 59}, {75, 59}, {231, 57}, {403, 115}, {186, 173}, {241, 335}, {526, 481}, {574, 59}, {684, 227}, {684, 492}, {739, 331}},
     {22, 120}, {744, 290}},
    {{{16, 309}, {73, 309}, {73, 535}, {130, 367}, {184, 115}, {570, 115}, {570, 307}, {625, 421}, {408, 480}, {626, 535}, {737, 495}},
     {20, 256}, {744, 544}},
    {{{16, 113}, {73, 113}, {130, 226}, {183, 423}, {131, 538}, {299, 483}, {402, 536}, {570, 481}, {572, 275}, {684, 282}, {740, 438}},
     {24, 184}, {744, 487}},
    {{{18, 481}, {76, 481}, {76, 172}, {132, 370}, {242, 426}, {186, 116}, {570, 114}, {627, 311}, {572, 535}, {685, 423}, {740, 166}},
     {20, 424}, {744, 127}},
    {{{18, 116}, {70, 116}, {72, 310}, {73, 425}, {241, 536}, {185, 313}, {240, 116}, {625, 116}, {570, 424}, {681, 173}, {738, 443}},
     {20, 208}, {743, 489}},
};

// The counting grid: five columns of 32-pixel pictures from the top row down, eight rows, each
// with its number label just left of it; the number reached is shown above the grid.
constexpr int kGridColumns[5] = {312, 365, 418, 470, 523};
constexpr int kGridTop = 207;
constexpr int kGridRowStep = 32;
constexpr int kGridRows = 8;
constexpr int kNumberLeft = 373, kNumberTop = 170, kNumberWidth = 121, kNumberHeight = 35;

}  // namespace numi::maze
