/*
 * Implements the awaiting side of timed sequences. A wait records its kind, due time and frame in
 * the coroutine's promise, which the scheduler reads to decide when to resume; awaited sequences
 * are linked to their parent through the same promise.
 */
#include "platform/core/Sequence.h"

#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh {

// Returning normally sends the coroutine to its final suspend, so a failed child counts as
// finished and its parent carries on.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in a timed sequence: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in a timed sequence");
    }
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto parent = h.promise().parent;
    // With no parent, control returns to whoever called resume.
    if (!parent) return std::noop_coroutine();
    parent.promise().wait = WaitKind::None;
    parent.promise().child = {};
    return parent;
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) {
    handle_.promise().parent = parent;
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = handle_;
    // Run the child up to its first wait now, as a started sequence would.
    return handle_;
}

void detail::WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    const TimeState& t = Engine::Get().time();
    // Negative, infinite and NaN durations become 0. At time 10, Wait(2) is due at 12 and Wait(-1)
    // at 10, which means the next frame.
    double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    p.wait = kind;
    p.frame = t.frameCount;
    p.until = (kind == Sequence::WaitKind::Realtime ? t.unscaledTime : t.time) + s;
    p.predicate = std::move(predicate);
}

detail::WaitAwaiter Wait(double seconds) { return {Sequence::WaitKind::Scaled, seconds, {}}; }
detail::WaitAwaiter WaitRealtime(double seconds) { return {Sequence::WaitKind::Realtime, seconds, {}}; }
detail::WaitAwaiter NextFrame() { return {Sequence::WaitKind::NextFrame, 0, {}}; }
detail::WaitAwaiter EndOfFrame() { return {Sequence::WaitKind::EndOfFrame, 0, {}}; }
detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {Sequence::WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace fh
