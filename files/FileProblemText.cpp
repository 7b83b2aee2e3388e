/*
 * Turns the reason a read or write failed into words in two steps: the problem selects a message,
 * and Text gives that message in the language asked for.
 */
#include "SafeFile.h"

namespace {

Message MessageOf(FileProblem problem) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a problem added without a message.
    switch (problem) {
    case FileProblem::None:
        return Message::NoFileProblem;
    case FileProblem::Missing:
        return Message::NoSuchFile;
    case FileProblem::NotRegular:
        return Message::NotRegularFile;
    case FileProblem::SecondName:
        return Message::HardLinked;
    case FileProblem::TooLarge:
        return Message::FileTooLarge;
    case FileProblem::PermissionDenied:
        return Message::PermissionDenied;
    case FileProblem::ReadOnly:
        return Message::ReadOnlyFileSystem;
    case FileProblem::DiskFull:
        return Message::DiskFull;
    case FileProblem::Changed:
        return Message::FileChangedSinceRead;
    case FileProblem::OtherOwner:
        return Message::OtherOwner;
    case FileProblem::PartlyWritten:
        return Message::WriteBrokeOffInside;
    case FileProblem::NotInPlace:
        return Message::NotInPlace;
    case FileProblem::Failed:
        break;
    }
    // Failed arrives here by its break, and so would a value outside the enumerators.
    return Message::SystemError;
}

} // namespace

std::string_view DescribeFileProblem(FileProblem problem, Language language) {
    return Text(MessageOf(problem), language);
}
