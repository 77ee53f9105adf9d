#pragma once
// The folder of the project file under which the plug-in keeps its sub-files; it carries its own
// trailing "/".
extern const char16_t* const TlmSubDirectory;
