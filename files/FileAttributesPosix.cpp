// What a file carries besides its bytes, owner and mode bits: an access control list that grants
// other users (or denies them) and extended attributes that other tools keep on it. On Linux the
// attributes go over with libattr's attr_copy_fd, as coreutils' cp copies them, so that the
// system's own list of attributes to leave alone decides here as it does for cp.

#include "FileAttributesPosix.h"

#include <cerrno>
#include <optional>
#include <string>
#include <type_traits>

#if defined(__linux__)
#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#elif defined(__APPLE__)
#include <copyfile.h>
#endif

namespace {

#if defined(__linux__)

/// What the check below needs besides a name: libattr hands it only the error context, so the
/// two files ride behind it. The context's functions stay empty, which keeps libattr from
/// writing to stderr; a failure comes back as the copy's result and the write reports it.
struct AttributeCopy {
    error_context context{};
    int from;
    int to;
};
static_assert(std::is_standard_layout_v<AttributeCopy>, "the context must start the struct");

/// Nothing where fd has no such attribute or it cannot be read.
std::optional<std::string> AttributeValue(int fd, const char* name) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t read = ::fgetxattr(fd, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

/// attr_copy_fd sets every attribute it is let through, even one the new file already has with
/// the same value (a security label the system gave it), which only a privileged caller may set.
int CheckAttribute(const char* name, error_context* context) {
    const auto& copy = *reinterpret_cast<const AttributeCopy*>(context);
    if (!AttributeCarriedOver(name)) {
        return 0;
    }
    const std::optional<std::string> present = AttributeValue(copy.to, name);
    return present.has_value() && present == AttributeValue(copy.from, name) ? 0 : 1;
}

/// A file system without extended attributes has none to carry over; attr_copy_fd then copies
/// nothing and succeeds. The paths only name the files in messages, which nobody writes.
bool CopyAttributes(int from, int to) {
    AttributeCopy copy{{}, from, to};
    return ::attr_copy_fd("", from, "", to, CheckAttribute, &copy.context) == 0;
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

#if defined(__linux__)
bool AttributeCarriedOver(const char* name) {
    return ::attr_copy_check_permissions(name, nullptr) != 0;
}
#endif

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
