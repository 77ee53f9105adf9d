#pragma once
// The process's command line as a table of arguments, built when the library is loaded and freed
// when it is unloaded. Arguments are separated by runs of blanks (not tabs); one that begins with
// a double quote runs to the next quote (or the end), without the quotes; there is no escape.

// The number of arguments; 0 for an empty command line.
extern int win_argc;
// win_argc owned copies, then a null entry; null for an empty command line. Entry 0 is the program.
extern char16_t** win_argv;

// Builds the table from GetCommandLineW; a table already built is freed first.
void win_args_load();
// Frees every argument and the array.
void win_args_free();

// The rest of the first argument after entry 0 written "/x" or "-x", x being the letter (case
// counts); null when no argument has that switch.
const char16_t* get_prog_arg(char letter);
