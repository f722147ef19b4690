#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velna::sys {

// Starts the program open as `program` (a descriptor): that very file runs, whatever its
// path leads to by the time it starts. It is told `named` as the file it was started by
// (argv[0]): a program that takes its data from its own file's folder takes it from
// `named`'s, which need hold no such file. It runs in `working_folder`, in a session of its
// own, starts clean (StartClean: no descriptor of the caller's but the standard three, no
// signal blocked or ignored), and outlives the caller without being waited for (it is no
// child of the caller's).
// Its process id, or nullopt with the reason in `error`.
std::optional<pid_t> StartOpenedProgram(int program, const std::filesystem::path& named,
                                        const std::vector<std::string>& args,
                                        const std::filesystem::path& working_folder, std::string& error);

}  // namespace velna::sys
