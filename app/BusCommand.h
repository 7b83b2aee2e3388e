#pragma once

// kvx-crc --bus PLUGIN:INTERFACE --node N --read FILE | --write FILE [--yes] [--store] [--reset]:
// a device on the bus read back beside its configuration file, or given the file's configuration,
// without a window, for scripts at the end of a production line.

/// Whether the arguments ask for the bus: the first is one of the bus command's options.
bool IsBusRequest(int argc, char* argv[]);

/// Runs the request; the exit status: 0 where the device holds the file's configuration (after the
/// write, where one was asked), 1 where it does not or refused a write, 2 on a usage, file or bus
/// error, and for a write not confirmed with --yes, which writes nothing.
int RunBusCommand(int argc, char* argv[]);
