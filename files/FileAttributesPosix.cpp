// What a file carries besides its bytes, owner and mode bits: an access control list that grants
// other users (or denies them) and extended attributes that other tools keep on it.

#include "FileAttributesPosix.h"

#include <cerrno>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#elif defined(__APPLE__)
#include <copyfile.h>
#endif

namespace {

#if defined(__linux__)

/// The system keeps a file's access control list as an attribute of these names; it goes over
/// through the ACL library, which speaks its format.
constexpr std::string_view kAclAttributePrefix = "system.posix_acl_";

/// The attribute names of fd, each ended by a zero byte; nothing where the file system has none.
bool ListAttributes(int fd, std::string& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t listed = ::flistxattr(fd, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

bool ReadAttribute(int fd, const char* name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = ::fgetxattr(fd, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

/// An attribute the new file already has with the same value (a security label the system gave
/// it) needs no setting, which only a privileged caller could do.
bool CopyAttribute(int from, int to, const char* name) {
    std::string value;
    std::string present;
    if (!ReadAttribute(from, name, value)) {
        return false;
    }
    if (ReadAttribute(to, name, present) && present == value) {
        return true;
    }
    return ::fsetxattr(to, name, value.data(), value.size(), 0) == 0;
}

bool CopyAttributes(int from, int to) {
    std::string names;
    if (!ListAttributes(from, names)) {
        return false;
    }
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view name(names.c_str() + at);
        at += name.size() + 1;
        if (!name.starts_with(kAclAttributePrefix) && !CopyAttribute(from, to, name.data())) {
            return false;
        }
    }
    return true;
}

/// Always set, even where the old file has only its mode bits: the new file may have taken an
/// extended list from its folder's default. A file system without lists needs none of the mode's.
bool CopyAccessControl(int from, int to) {
    acl_t acl = ::acl_get_fd(from);
    if (acl == nullptr) {
        return errno == ENOTSUP;
    }
    const bool copied =
        ::acl_set_fd(to, acl) == 0 || (errno == ENOTSUP && ::acl_equiv_mode(acl, nullptr) == 0);
    ::acl_free(acl);
    return copied;
}

#endif

} // namespace

bool CopyAccessControlAndAttributes(int from, int to) {
#if defined(__linux__)
    return CopyAccessControl(from, to) && CopyAttributes(from, to);
#elif defined(__APPLE__)
    return ::fcopyfile(from, to, nullptr, COPYFILE_ACL | COPYFILE_XATTR) == 0;
#else
    (void)from;
    (void)to;
    return true;
#endif
}
