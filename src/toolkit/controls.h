#pragma once
// Every control of the toolkit, by family.
#include "toolkit/buttons.h"
#include "toolkit/containers.h"
#include "toolkit/drawing.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/range_controls.h"
#include "toolkit/rich_text.h"
#include "toolkit/timer.h"
