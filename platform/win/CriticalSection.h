#pragma once
// Critical sections: recursive locks of one process. The record must be initialised before use
// and deleted after; a thread may enter a section it holds again, and leaves it as often.

#include "platform/win/WinTypes.h"

struct CRITICAL_SECTION {
    void* lock{nullptr};  // the lock itself, made by InitializeCriticalSection
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
// TRUE when the section was entered without waiting.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
