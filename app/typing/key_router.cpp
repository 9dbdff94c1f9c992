// The key router (see key_router.h). The queue has one writer (the keyboard thread) and one
// reader (the user-interface thread); the counters say how far each has got.
#include "app/typing/key_router.h"

#include <atomic>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/typing/typing_core.h"
#include "shared/key_decision.h"

namespace {

// In the published word only: the number keys choose once any Shift hold-off is over; a Space
// next may be the user's own after ours, which the engine absorbs: it is held.
const unsigned NUMBER_CHOICE = 0x10000u;
const unsigned SPACE_ABSORBED = 0x20000u;

struct KeyRouterState {
    std::atomic<unsigned> published{1};   // the flags word as the engine last left it
    std::atomic<unsigned> posted{0};      // keys queued, written by the keyboard thread
    std::atomic<unsigned> processed{0};   // keys handled, written by the user-interface thread
    std::atomic<int> uiBusy{0};
    std::atomic<int> ownInFlight{0};      // own keys injected and not yet seen by the hook
    std::atomic<int> wakePending{0};
    std::atomic<int> overflowed{0};
    std::atomic<int> blockers{0};         // queued keys that later keys must wait behind
    std::atomic<int> completionKey{32};   // LexoraKey as last published
    std::atomic<unsigned> numberKeysFrom{0};   // the Shift hold-off's end, 0 for none
    RoutedKey queue[ROUTE_QUEUE_CAPACITY];
    // Keyboard thread only: the answer to the last UM_KEYFLAGS and the time it was asked at,
    // and whether that key has no room in the queue.
    unsigned answered = 1;
    unsigned answeredTime = 0;
    int unqueued = 0;
    // User-interface thread only.
    int draining = 0;
};

KeyRouterState g_router;

void Replay(const RoutedKey& k) {
    DeskKey key = {k.vk, k.down == KEY_UP, k.scan};
    SendOwnKeys(&key, 1);
}

void RouteOne(const RoutedKey& k) {
    if (g_disabled) {
        if (k.route != ROUTE_PASSED) Replay(k);
        return;
    }
    int withheld = EngineTakesKey(k.vk, k.down);
    if (k.route != ROUTE_PASSED && !withheld) Replay(k);
    // The flags word was out of date and the application has the key: the word is lost.
    if (k.route == ROUTE_PASSED && withheld) HideList();
    HandleKey(k.vk, k.scan, k.down);
}

}  // namespace

int IsQuietKey(int vk, int completionKey) {
    vk &= 0xFFFF;
    if (vk == completionKey) return 0;
    return (vk >= 'A' && vk <= 'Z') || vk == VK_CODE_BACK || IsModifierKey(vk) ||
           (vk >= VK_CODE_SHIFT && vk <= VK_CODE_MENU);
}

unsigned RouteKeyFlags(int vk, unsigned time) {
    unsigned posted = g_router.posted.load(std::memory_order_relaxed);
    // processed before published: the engine publishes before it counts a key as handled.
    unsigned processed = g_router.processed.load();
    unsigned flags = g_router.published.load();
    g_router.answeredTime = time;
    // The Shift hold-off ends at a time, not at a change of state: judged by the key's time.
    unsigned from = g_router.numberKeysFrom.load();
    if ((flags & NUMBER_CHOICE) && (from == 0 || (int)(time - from) >= 0)) flags |= HF_NUMBER_KEYS;
    if ((flags & SPACE_ABSORBED) && (vk & 0xFFFF) == VK_CODE_SPACE) flags |= HF_HOLD_KEYS;
    flags &= ~(NUMBER_CHOICE | SPACE_ABSORBED);
    g_router.unqueued = posted - processed >= ROUTE_QUEUE_CAPACITY;
    if (g_router.unqueued) {
        // No room: the key passes untouched, withheld keys could not be typed again.
        g_router.answered = 1;
        return g_router.answered;
    }
    int behind = posted != processed;
    if (g_router.uiBusy.load() > 0 || g_router.ownInFlight.load() > 0 || g_router.blockers.load() > 0 ||
        (behind && !IsQuietKey(vk, g_router.completionKey.load())))
        flags |= HF_HOLD_KEYS;
    g_router.answered = flags;
    return flags;
}

int RouteKey(int vk, int scan, int down) {
    unsigned time = g_router.answeredTime;
    if (down != KEY_DOWN && down != KEY_UP) return 0;
    if (g_router.unqueued) {
        g_router.overflowed.store(1);
    } else {
        unsigned posted = g_router.posted.load(std::memory_order_relaxed);
        unsigned flags = g_router.answered;
        int route = (flags & HF_HOLD_KEYS) ? ROUTE_HELD
                    : DecideKey((int)flags, vk & 0xFFFF) == KEY_EAT ? ROUTE_WITHHELD
                                                                    : ROUTE_PASSED;
        int blocks = route == ROUTE_HELD || !IsQuietKey(vk, g_router.completionKey.load());
        if (blocks) g_router.blockers.fetch_add(1);
        g_router.queue[posted % ROUTE_QUEUE_CAPACITY] =
            RoutedKey{vk & 0xFFFF, scan & 0xFFFF, down, time, route, blocks};
        g_router.posted.store(posted + 1);
    }
    return g_router.wakePending.exchange(1) == 0;
}

void RouteOwnKey(void) {
    // Never below 0: a key of ours that was not counted must not cancel a later one.
    int n = g_router.ownInFlight.load();
    while (n > 0 && !g_router.ownInFlight.compare_exchange_weak(n, n - 1)) {}
}

void RouteWakeLost(void) { g_router.wakePending.store(0); }

void RoutePublish(void) {
    g_router.completionKey.store(g_settings.LexoraKey);
    g_router.numberKeysFrom.store(NumberKeysFrom());
    unsigned flags = KeyFlags(1) & ~(unsigned)HF_NUMBER_KEYS;
    // Number keys may choose once the hold-off is over: the hook adds HF_NUMBER_KEYS then.
    if (g_settings.UseNumbers && !g_typing.shiftDown) flags |= NUMBER_CHOICE;
    if (g_typing.spaceAdded) flags |= SPACE_ABSORBED;
    g_router.published.store(flags);
}

void RouteDrain(void) {
    g_router.wakePending.store(0);
    if (g_router.draining) return;
    g_router.draining = 1;
    if (g_router.overflowed.exchange(0)) HideList();   // keys went by unseen: start afresh
    for (;;) {
        unsigned processed = g_router.processed.load(std::memory_order_relaxed);
        if (processed == g_router.posted.load()) break;
        RoutedKey k = g_router.queue[processed % ROUTE_QUEUE_CAPACITY];
        g_typing.eventTime = k.time;
        // Only keys whose fate the list decides need the list up to date.
        if (!IsQuietKey(k.vk, g_settings.LexoraKey)) EngineFlushLookup();
        g_typing.moreKeysQueued = processed + 1 != g_router.posted.load();
        RouteOne(k);
        g_typing.moreKeysQueued = 0;
        if (processed + 1 == g_router.posted.load()) EngineFlushLookup();
        RoutePublish();
        // Counted off only now: a replay it made is in flight already, and holds keys by itself.
        if (k.blocks) g_router.blockers.fetch_sub(1);
        g_router.processed.store(processed + 1);
    }
    g_router.draining = 0;
}

void RouteUiBegin(void) {
    g_router.uiBusy.fetch_add(1);
    RouteDrain();
}

void RouteUiEnd(void) {
    RoutePublish();
    g_router.uiBusy.fetch_sub(1);
}

int SendOwnKeys(const DeskKey* keys, int count) {
    if (count <= 0) return 0;
    // Counted before they go: the hook may see them before DeskSendInput returns.
    g_router.ownInFlight.fetch_add(count);
    int sent = DeskSendInput(keys, count);
    if (sent < count) g_router.ownInFlight.fetch_sub(count - (sent > 0 ? sent : 0));
    return sent;
}

void ResetKeyRouter(void) {
    g_router.published.store(1);
    g_router.posted.store(0);
    g_router.processed.store(0);
    g_router.uiBusy.store(0);
    g_router.ownInFlight.store(0);
    g_router.wakePending.store(0);
    g_router.overflowed.store(0);
    g_router.blockers.store(0);
    g_router.completionKey.store(32);
    g_router.answered = 1;
    g_router.answeredTime = 0;
    g_router.numberKeysFrom.store(0);
    g_router.unqueued = 0;
    g_router.draining = 0;
}

int RouteQueuedKeys(void) { return (int)(g_router.posted.load() - g_router.processed.load()); }

int RouteOwnKeysInFlight(void) { return g_router.ownInFlight.load(); }

int RouteHandlingKeys(void) { return g_router.draining; }
