// The messages Lexora sends the speech program's window (class "TALVERO") and what their
// answers mean. Plain constants only: this header must build without windows.h.
#pragma once

#define SPEECH_WINDOW_CLASS "TALVERO"

// Every message of the exchange has this number; the code goes in wParam.
enum { UM_SPEECH = 1034 };

// wParam codes. Only the answers of READY, SPEAK and BUSY are relied on.
enum {
    SPEECH_READY = 100,   // lParam 0; non-zero when a voice can speak
    SPEECH_STOP = 101,    // lParam 0; cuts off what is being spoken
    SPEECH_BEGIN = 102,   // lParam the first character; begins a new text
    SPEECH_APPEND = 103,  // lParam the next character
    SPEECH_SPEAK = 104,   // lParam 0 (the terminator); non-zero when the text was taken
    SPEECH_BUSY = 106     // lParam 0; 1 while speaking, 0 when idle
};

// The speech program keeps this many bytes of a text, terminator included; characters past
// them are dropped. Lexora's texts are far shorter.
enum { SPEECH_TEXT_CAPACITY = 1024 };

// A character travels as its code in the ANSI code page sign-extended to 32 bits, so codes
// above 127 arrive negative (233 as -23).
inline long SpeechCharacterParam(char c) { return (long)(signed char)c; }

// The code 1..255 that an lParam carries, or 0 when it carries no character: 0 is the
// terminator, and a value that is neither a signed nor an unsigned byte is no character. The
// unsigned form (233) is taken as well as the sign-extended one (-23).
inline int SpeechCharacterOf(long param) {
    if (param < -128 || param > 255) return 0;
    return (int)(param & 0xFF);
}
