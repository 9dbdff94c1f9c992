// The shell globals that main.cpp defines in the program.
#include "app/shell/shell.h"

HINSTANCE g_instance;
char g_programTitle[TITLE_CAPACITY];
char g_mainClass[TITLE_CAPACITY];
char g_inlineTitle[TITLE_CAPACITY];
char g_inlineClass[TITLE_CAPACITY];
