#include "Batch.h"

#include "BatchRequest.h"
#include "CommandLine.h"
#include "JsonText.h"
#include "PlainRequest.h"
#include "ResultText.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class LineRead { Line, TooLong, End };

/// The answers on their way to the output stream, gathered into blocks.
class AnswerBlocks {
public:
    explicit AnswerBlocks(std::ostream& out) : out_(out) { text_.reserve(2 * kBatchBlock); }

    /// Where the next answer goes.
    std::string& Text() { return text_; }

    /// Writes the gathered answers once they fill a block.
    void WriteWhenFull() {
        if (text_.size() >= kBatchBlock) {
            Write();
        }
    }

    /// Writes the gathered answers and hands them on to the system, before the program waits
    /// and at the end.
    void Flush() {
        Write();
        out_.flush();
    }

    bool Failed() const { return !out_; }

private:
    void Write() {
        if (!text_.empty()) {
            out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
            text_.clear();
        }
    }

    std::ostream& out_;
    std::string text_;
};

/// The request lines of a stream, each without its line end ("\n" or "\r\n"), found in one pass
/// over blocks read into one buffer: room for the longest line with its line end, and a block.
/// Before it waits for more of the stream, the answers so far are flushed.
class RequestLines {
public:
    RequestLines(std::istream& in, AnswerBlocks& answers)
        : in_(in), answers_(answers), buffer_(kMaxRequestLine + 2 + kBatchBlock) {}

    /// The next line, a view of the buffer valid until the next call. A line too long to be a
    /// request is skipped up to its line end without being kept. A read error ends the input.
    LineRead Next(std::string_view& line);

private:
    static LineRead Finish(std::string_view& line) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        return line.size() > kMaxRequestLine ? LineRead::TooLong : LineRead::Line;
    }

    /// Reads more behind the unread bytes, first moving them to the front when the room behind
    /// them is less than a block; false at the end of the input.
    bool Fill();
    /// Reads what the stream holds ready, up to `room` bytes, waiting only when it holds nothing.
    /// 0 at the end of the input and on a read error (which in_.bad() tells apart).
    std::size_t ReadReady(char* data, std::size_t room);
    LineRead SkipLongLine();

    std::istream& in_;
    AnswerBlocks& answers_;
    std::vector<char> buffer_;
    /// The unread bytes are [begin_, end_); up to searched_ they hold no line end.
    std::size_t begin_ = 0;
    std::size_t searched_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

LineRead RequestLines::Next(std::string_view& line) {
    for (;;) {
        const char* data = buffer_.data();
        if (const void* found = std::memchr(data + searched_, '\n', end_ - searched_)) {
            const auto lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            line = std::string_view(data + begin_, lineEnd - begin_);
            begin_ = searched_ = lineEnd + 1;
            return Finish(line);
        }
        searched_ = end_;
        // Even a "\r\n" next would leave more than a request may hold.
        if (end_ - begin_ > kMaxRequestLine + 1) {
            return SkipLongLine();
        }
        if (ended_ || !Fill()) {
            ended_ = true;
            // A line cut short by a read error is not answered.
            if (begin_ == end_ || in_.bad()) {
                return LineRead::End;
            }
            line = std::string_view(data + begin_, end_ - begin_);
            begin_ = searched_ = end_;
            return Finish(line);
        }
    }
}

bool RequestLines::Fill() {
    if (buffer_.size() - end_ < kBatchBlock) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        searched_ -= begin_;
        begin_ = 0;
    }
    const std::size_t got = ReadReady(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    return got > 0;
}

std::size_t RequestLines::ReadReady(char* data, std::size_t room) {
    std::streamsize got = in_.readsome(data, static_cast<std::streamsize>(room));
    if (got == 0 && in_.good()) {
        answers_.Flush();
        if (in_.peek() != std::char_traits<char>::eof()) {
            got = in_.readsome(data, static_cast<std::streamsize>(room));
        }
    }
    return static_cast<std::size_t>(got);
}

LineRead RequestLines::SkipLongLine() {
    for (;;) {
        begin_ = searched_ = end_ = 0;
        if (!Fill()) {
            ended_ = true;
            return in_.bad() ? LineRead::End : LineRead::TooLong;
        }
        if (const void* found = std::memchr(buffer_.data(), '\n', end_)) {
            begin_ = searched_ =
                static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()) + 1;
            return LineRead::TooLong;
        }
    }
}

void AppendError(std::string& out, std::string_view message) {
    out += R"({"error":)";
    AppendQuoted(out, message);
    out += '}';
}

/// Answers request lines, keeping the storage of one request and one result from line to line.
class LineAnswers {
public:
    explicit LineAnswers(bool lenientByDefault) : lenientByDefault_(lenientByDefault) {}

    /// Appends the line's answer, without a line end; false when it is an error object.
    bool Append(std::string_view line, std::string& out) {
        if (ReadPlainRequest(line, lenientByDefault_, request_)) {
            return AppendResult(request_, out);
        }
        try {
            std::vector<std::string> texts;
            return AppendResult(ParseBatchRequest(line, lenientByDefault_, texts), out);
        } catch (const BadRequest& error) {
            AppendError(out, error.what());
        }
        return false;
    }

private:
    bool AppendResult(const SignatureRequest& request, std::string& out) {
        if (const auto refusal = ComputeSignature(request, result_)) {
            AppendError(out, refusal->message);
            return false;
        }
        AppendJson(out, result_);
        return true;
    }

    bool lenientByDefault_;
    SignatureRequest request_;
    SignatureResult result_;
};

} // namespace

int RunBatch(std::istream& in, std::ostream& out, bool lenientByDefault) {
    std::string tooLong;
    AppendError(tooLong,
                "the request line is longer than " + std::to_string(kMaxRequestLine) + " bytes");
    AnswerBlocks answers(out);
    RequestLines lines(in, answers);
    LineAnswers answerer(lenientByDefault);
    bool allAnswered = true;
    std::string_view line;
    for (LineRead read; !answers.Failed() && (read = lines.Next(line)) != LineRead::End;) {
        std::string& text = answers.Text();
        if (read == LineRead::TooLong) {
            allAnswered = false;
            text += tooLong;
        } else {
            allAnswered &= answerer.Append(line, text);
        }
        text += '\n';
        answers.WriteWhenFull();
    }
    answers.Flush();
    return allAnswered ? kExitOk : kExitBatchLineFailed;
}
