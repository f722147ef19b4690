#pragma once
#include <sys/types.h>

namespace velna::sys {

// Called in a child between its fork and its start of a program (as StartClean is): the child,
// and the program it becomes, is killed (SIGKILL) when the thread of `starter` that forked it
// ends, however it ends, so a window it shows never outlives the program that showed it. False
// when `starter` had ended already (no signal will come then): the child should end at once.
// System calls only.
bool EndWithStarter(pid_t starter);

}  // namespace velna::sys
