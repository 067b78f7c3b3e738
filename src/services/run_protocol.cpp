#include "services/run_protocol.h"

#include <algorithm>

#include "services/screen_host.h"
#include "services/shared_state.h"
#include "services/sound.h"
#include "toolkit/controls.h"
#include "toolkit/drawing.h"
#include "toolkit/form.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"

namespace numi {
namespace {

// A remark of the list, never the last one while there is another to choose.
uint8_t ChooseRemark(size_t listSize, uint8_t last) {
    ProgramServices& services = Services();
    int count = static_cast<int>(std::min<size_t>(listSize, 255));
    if (count <= 1) return 1;
    int r;
    do r = services.Rng.From1To(count);
    while (r == last);
    return static_cast<uint8_t>(r);
}

// Creatures and their backgrounds belong to the installation; if one is missing the creature is
// not drawn and the summary shows its plain colour, but the exercise goes on.
Picture LoadIfPresent(const std::filesystem::path& path) {
    try {
        return Picture::Load(path);
    } catch (const ToolkitError&) {
        return Picture{};
    }
}

// The creature is taken from where it stood (fromX) before it is drawn a step further: one with
// see-through edges walks over any screen's own background and leaves no trail. Only the two
// places are drawn again.
void DrawCreature(Form& form, const Picture& creature, int fromX) {
    if (creature.Empty()) return;
    int x = CurrentRun().CreatureX;
    Rect before{fromX, kCreatureY, creature.Width(), creature.Height()};
    Rect now{x, kCreatureY, creature.Width(), creature.Height()};
    form.DrawOnCanvas(Union(before, now), [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        SnappedRectangle(cr, before.x, before.y, before.w, before.h);
        cairo_fill(cr);
        cairo_restore(cr);
        // Nothing else is drawn on the creature's row of the layer: its pixels are copied, not blended.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        creature.Draw(cr, now.x, now.y);
    });
}

}  // namespace

uint32_t MixedSeed(int64_t unixSeconds, int64_t nowMs, uint32_t call) {
    // splitmix64's finaliser: every input bit reaches every output bit, so neighbouring seconds
    // and neighbouring calls give unrelated seeds.
    uint64_t z = static_cast<uint64_t>(unixSeconds) * 1000003u + static_cast<uint64_t>(nowMs) +
                 static_cast<uint64_t>(call) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

void SeedRandom() {
    // Seeded from the whole seconds alone, as the generator once was, a linear generator walks
    // through the range in fixed strides from one question to the next, and two questions begun
    // in the same second repeat: the time in milliseconds and a count of the calls are mixed in.
    ProgramServices& services = Services();
    Clock& clock = Application::Get().GetClock();
    services.Rng.Seed(MixedSeed(clock.UnixSeconds(), clock.NowMs(), ++services.SeedCalls));
}

void GiveFeedback(uint8_t correct, Label* remark, Color wrongColour) {
    ProgramServices& services = Services();
    SeedRandom();
    SeedRandom();
    if (correct) {
        services.LastPraise = ChooseRemark(services.PraiseList.size(), services.LastPraise);
        services.CurrentRemark = services.PraiseList.empty() ? "" : services.PraiseList[services.LastPraise - 1];
        PlayVoice("kd" + std::to_string(services.LastPraise));
    } else {
        services.LastCorrection = ChooseRemark(services.CorrectionList.size(), services.LastCorrection);
        services.CurrentRemark = services.CorrectionList.empty() ? "" : services.CorrectionList[services.LastCorrection - 1];
        PlayVoice("kz" + std::to_string(services.LastCorrection));
    }
    if (remark) {
        remark->SetCaption(services.CurrentRemark);
        remark->SetFontColor(correct == 1 ? kRemarkRight : wrongColour);
    }
}

CreatureWalk BeginCreatureWalk(int count) {
    RunState& run = CurrentRun();
    ProgramServices& services = Services();
    if (run.CreatureX <= kCreatureStart) {
        SeedRandom();
        int n = services.Rng.From1To(30);
        run.CreatureFile = services.DataPath("stworek" + std::to_string(n) + ".numi").string();
        // A picture of the whole screen: decoded beside the walk that begins now.
        Screens().SetSummaryBackground(services.DataPath("tlo_pods" + std::to_string(n) + ".numi"));
    }
    return {LoadIfPresent(run.CreatureFile), count == 0 ? 0 : (887 / count) / 3 + 1};
}

void StepCreature(Form& form, const Picture& creature, int steps) {
    CurrentRun().CreatureX += 3 * steps;
    DrawCreature(form, creature, CurrentRun().CreatureX - 3 * steps);
}

void DrawCreatureInPlace(Form& form, const Picture& creature) { DrawCreature(form, creature, CurrentRun().CreatureX); }

void AdvanceCreature(int count, Form& form) {
    CreatureWalk walk = BeginCreatureWalk(count);
    if (count == 0) DrawCreatureInPlace(form, walk.creature);
    for (int left = walk.steps, n = std::min(left, 1); left > 0; left -= n, n = std::min(left, kCreatureStepsTogether)) {
        Application::Get().WaitMs(n * kCreatureStepMs);
        StepCreature(form, walk.creature, n);
    }
}

}  // namespace numi
