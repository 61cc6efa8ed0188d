// The command line the process was started with.
//
// A library reads the arguments of the program that loaded it, as the
// system hands them to every module of a process: the program first, then
// its arguments, each as the bytes it was given. Tests and hosts that run
// a module as if from another command line set them for the process.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The program and its arguments; the program alone when they cannot be read.
std::vector<std::string> ProcessArguments();

// The command line as one text, as a program of the system reads it: the
// arguments after the program, joined by single blanks.
std::string ProgramCommandLine();

// Makes ProcessArguments and ProgramCommandLine answer `arguments` (the program first) until
// ClearProcessArguments.
void SetProcessArguments(std::vector<std::string> arguments);
void ClearProcessArguments();

}  // namespace platform
