#pragma once

// Exit statuses of the tool's commands.
constexpr int exitSuccess = 0;
constexpr int exitRunFailed = 1;  // the game did not start, a file failed its check, or an
                                  // output was not written
constexpr int exitUsage = 2;      // bad command line or input script
