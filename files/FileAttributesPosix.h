#pragma once

// POSIX only: when a file is replaced by a new one, its access control list and extended
// attributes go over to the new file (SafeFilePosix.cpp).

/// Gives the file open as to the access control list and the extended attributes of the file open
/// as from; false when any of them could not be carried over (the system refused it), so that the
/// caller does not put the new file in the old one's place without them.
bool CopyAccessControlAndAttributes(int from, int to);

#if defined(__linux__)
/// Whether an extended attribute of this name goes over at all. The system's list
/// (/etc/xattr.conf, read by libattr as cp --preserve=xattr reads it) leaves some to the system:
/// the access control list's, which goes over through the ACL library, and those only the kernel
/// may write, such as security.evm, which would otherwise refuse every replacing write.
bool AttributeCarriedOver(const char* name);
#endif
