#pragma once

// POSIX only: when a file is replaced by a new one, its access control list and extended
// attributes go over to the new file (SafeFilePosix.cpp).

/// Gives the file open as to the access control list and the extended attributes of the file open
/// as from; false when any of them could not be carried over (the system refused it), so that the
/// caller does not put the new file in the old one's place without them.
bool CopyAccessControlAndAttributes(int from, int to);
