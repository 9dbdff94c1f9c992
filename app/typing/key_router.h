// The key router: the one road from the keyboard hook to the keystroke engine. Portable, so
// the program and the fake desktop run the same rules.
//
// The hook runs on a thread of its own and must never wait, so the engine cannot run inside
// its call. The hook answers from the flags word the engine last published and queues the key;
// the user-interface thread takes the queue in order. A key whose fate may depend on keys the
// engine has not handled yet is held (HF_HOLD_KEYS): withheld, and typed again by the engine,
// marked as its own, when in step it would have passed. That is every key while the engine has
// keys of its own to type or handles a message of its own, and, while keys are queued, every
// key but the quiet ones (letters, modifiers, Backspace: the hook passes them in every state
// and they make the engine type nothing) behind only quiet ones. So the application gets
// exactly the keys, in exactly the order, it would get if the engine ran inside the hook, and
// a key waits only where its fate is not yet known.
#pragma once

#include "app/typing/desktop.h"

enum KeyRoute {
    ROUTE_PASSED,     // the application got it
    ROUTE_WITHHELD,   // kept from the application by the flags word
    ROUTE_HELD        // kept from the application until the engine decides
};

struct RoutedKey {
    int vk, scan, down;   // down: KEY_DOWN or KEY_UP
    unsigned time;        // milliseconds, as the hook saw it
    int route;            // KeyRoute
    int blocks;           // held, or not quiet: later keys wait behind it
};

enum { ROUTE_QUEUE_CAPACITY = 1024 };   // a power of two

// --- Hook side: the keyboard thread; nothing here waits ---------------------------------
// UM_KEYFLAGS: the flags word for the key the hook is about to report, at time (milliseconds).
unsigned RouteKeyFlags(int vk, unsigned time);
// UM_KEY, right after RouteKeyFlags: queues the key with the route those flags gave it and
// their time. Returns 1 when the user-interface thread must be woken to take the queue.
int RouteKey(int vk, int scan, int down);
// UM_OWN_KEY: one of the engine's own keys went by.
void RouteOwnKey(void);
// The wake-up RouteKey asked for could not be sent (no window yet): the next key asks again.
void RouteWakeLost(void);

// --- User-interface side ---------------------------------------------------------------
// Hands every queued key to the engine, in order. Re-entered (a window message sent while a
// key is handled), it returns at once: the outer call goes on with the queue.
void RouteDrain(void);
// Around any other message that reads or changes the engine's state (timers, clicks, the
// caret, list commands): keys queued before it are handled first, keys arriving meanwhile
// are held.
void RouteUiBegin(void);
void RouteUiEnd(void);
// Publishes the flags word after a change of state outside RouteUiBegin/End.
void RoutePublish(void);
// A key that the hook passes in every state and on which the engine types nothing.
int IsQuietKey(int vk, int completionKey);
// Types keys of the engine's own (marked, so the hook passes them); returns how many went.
int SendOwnKeys(const DeskKey* keys, int count);

// Only for a program start or a test.
void ResetKeyRouter(void);
// For tests and benchmarks: keys queued and not yet handled, own keys not yet gone by.
int RouteQueuedKeys(void);
int RouteOwnKeysInFlight(void);
// For tests: the engine is taking the queued keys now.
int RouteHandlingKeys(void);
