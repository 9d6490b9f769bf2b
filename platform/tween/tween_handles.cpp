// The handles: Tween's settings, callbacks, control and state, and Sequence's building. A
// handle only refers to its tween's core; the work is done in tween_core.cpp.
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_internal.h"

namespace plat {

using tween_detail::CompleteNow;
using tween_detail::Core;
using tween_detail::SequenceCore;
using tween_detail::ToSeconds;
using tween_detail::ToUs;

namespace {

// An empty handle and a killed tween both count as unusable. The setters then do nothing but still
// return the handle, so a chain of calls on a dead tween runs through.
bool Usable(const std::shared_ptr<Core>& core) {
  return core && !core->killed;
}

// Guards the settings that must stand before time moves. Built() is already true once some delay
// has elapsed, so a tween still waiting to start refuses too. A dead tween is refused without a
// warning.
bool Settable(const std::shared_ptr<Core>& core, std::string_view what) {
  if (!Usable(core)) return false;
  if (core->Built()) {
    LogWarning(std::string("TWEEN: ") + std::string(what) +
               " is ignored once the tween has started; set it when making the tween");
    return false;
  }
  return true;
}

// A tween inside a sequence is moved by SequenceCore::Drive, which gives up the whole move when a
// child turns out killed. Control therefore has to go through the sequence.
bool TopLevel(const std::shared_ptr<Core>& core, std::string_view what) {
  if (!Usable(core)) return false;
  if (core->parent) {
    LogWarning(std::string("TWEEN: ") + std::string(what) +
               " on a tween inside a sequence is refused; use the sequence");
    return false;
  }
  return true;
}

}  // namespace

// Tween

Tween& Tween::SetEase(Ease ease, float overshoot) {
  // Open while running, because the ease is read again at each move. A change halfway makes the
  // value jump to the new curve at the next move.
  if (Usable(core_)) {
    core_->ease = ease;
    core_->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // A child's delay may still change after it was added: SequenceCore::Startup measures the spans
  // again. Tweens appended after it keep the start they were given.
  if (Settable(core_, "SetDelay")) core_->delay = ToUs(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Settable(core_, "SetLoops")) {
    // Any negative count becomes -1, the endless mark; 0 becomes 1 and 3 stays 3, so Total() never
    // multiplies by zero.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // ValueCore::Startup reads this once, adding the start value to the end value: from 2 with an
  // end of 3, the tween runs to 5.
  if (Settable(core_, "SetRelative")) core_->relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (Usable(core_)) core_->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetTarget(LifeRef target) {
  if (Usable(core_)) {
    // Both are set together, since TargetAlive() ignores the target while hasTarget is false.
    core_->hasTarget = true;
    core_->target = std::move(target);
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // Replaces an earlier callback instead of adding to it, as the other callback setters do. Set
  // after the start, it is not called.
  if (Usable(core_)) core_->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (Usable(core_)) core_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  // A move that finishes several loops calls this once for each, after a single OnUpdate.
  if (Usable(core_)) core_->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (Usable(core_)) core_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  // Called from KillNow only. A dead target, or the kill of the sequence around it, goes through
  // MarkKilled, which calls nothing.
  if (Usable(core_)) core_->onKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!TopLevel(core_, "Kill")) return;
  std::shared_ptr<Core> keep = core_;  // a callback may drop the last handle
  if (complete) CompleteNow(*keep);
  // Does nothing when CompleteNow has already killed the tween, so OnKill runs once. An endless
  // tween, which CompleteNow leaves alone, ends here.
  keep->KillNow();
}

void Tween::Complete() {
  if (!TopLevel(core_, "Complete")) return;
  std::shared_ptr<Core> keep = core_;
  CompleteNow(*keep);
}

void Tween::Pause() {
  if (TopLevel(core_, "Pause")) core_->playing = false;
}

void Tween::Play() {
  if (TopLevel(core_, "Play")) core_->playing = true;
}

void Tween::TogglePause() {
  if (TopLevel(core_, "TogglePause")) core_->playing = !core_->playing;
}

bool Tween::IsActive() const {
  return Usable(core_);
}

// The root decides, as a child's own flag stays true while its sequence is paused. A tween waiting
// out its delay counts as playing.
bool Tween::IsPlaying() const {
  if (!Usable(core_)) return false;
  const Core* root = core_->Root();
  return !root->killed && root->playing && !root->complete;
}

bool Tween::IsComplete() const {
  // Killed is not asked, so this stays true after Complete() has ended and killed the tween.
  return core_ && core_->complete;
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return static_cast<float>(ToSeconds(core_->duration));
  if (core_->Endless()) return std::numeric_limits<float>::infinity();
  return static_cast<float>(ToSeconds(core_->Total()));
}

float Tween::Elapsed(bool includeLoops) const {
  if (!core_) return 0;
  if (includeLoops) return static_cast<float>(ToSeconds(core_->position));
  // The end of a loop belongs to that loop: with loops of 1 s, a position of 2 s gives 1, not 0.
  return static_cast<float>(ToSeconds(core_->LoopOf(core_->position).second));
}

int Tween::CompletedLoops() const {
  return core_ ? core_->completedLoops : 0;
}

// Sequence

SequenceCore* Sequence::Seq() const {
  // The isSequence flag makes the static cast valid. Null turns the building calls into no-ops.
  return core_ && core_->isSequence ? static_cast<SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  // End() includes delays: after a 0.5 s tween with a 0.1 s delay, the next one starts at 0.6 s.
  if (auto* s = Seq()) s->AddTween(s->End(), tween.core_);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // Starts with whatever was added last, which may be an interval or a callback: after
  // AppendInterval it begins together with the gap.
  if (auto* s = Seq()) s->AddTween(s->LastStart(), tween.core_);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  // Time counts from the sequence's start. The sequence grows only if the tween ends beyond its
  // present end.
  if (auto* s = Seq()) s->AddTween(ToUs(atTime), tween.core_);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) s->AddInterval(ToUs(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(s->End(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = Seq()) s->AddCallback(ToUs(atTime), std::move(fn));
  return *this;
}

Sequence& Sequence::SetEase(Ease ease, float overshoot) {
  // These overrides exist for their return type: a chain can go on with Append, which a Tween&
  // would not offer.
  Tween::SetEase(ease, overshoot);
  return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}
Sequence& Sequence::SetUpdate(bool ignoreTimeScale) {
  Tween::SetUpdate(ignoreTimeScale);
  return *this;
}
Sequence& Sequence::SetTarget(LifeRef target) {
  Tween::SetTarget(std::move(target));
  return *this;
}
Sequence& Sequence::OnStart(std::function<void()> fn) {
  Tween::OnStart(std::move(fn));
  return *this;
}
Sequence& Sequence::OnUpdate(std::function<void()> fn) {
  Tween::OnUpdate(std::move(fn));
  return *this;
}
Sequence& Sequence::OnStepComplete(std::function<void()> fn) {
  Tween::OnStepComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
  Tween::OnComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::OnKill(std::function<void()> fn) {
  Tween::OnKill(std::move(fn));
  return *this;
}

}  // namespace plat
