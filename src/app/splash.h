#pragma once
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The small window that shows progress while the forms are created.
class TForm_splash : public Form {
public:
    TForm_splash();
    Image* Image1;
    Gauge* Postep_ladowania;
    Label* Label_wersja;
    int64_t lastDrawnMs = -1000;
};

}  // namespace numi
