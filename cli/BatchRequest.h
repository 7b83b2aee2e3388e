#pragma once

#include "SignatureRun.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The full reader of a --batch request line, with every rule of JSON: for the lines the quick
// reader (PlainRequest.h) passes on, to answer them or to say why they are no request.

/// A request line that cannot be answered; its message becomes the error object.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads one request line, {"tab":...,"fields":{...},"lenient":...}, without building a JSON
/// tree, so even a line of nested brackets costs no more than its length. Throws BadRequest for
/// a line that is not one JSON object, that holds a NUL byte, that gives a key or field twice,
/// or whose tab, fields or lenient flag are not what a request allows. The request's texts are
/// views of `texts`, which holds them unescaped.
SignatureRequest ParseBatchRequest(std::string_view line, bool lenientByDefault,
                                   std::vector<std::string>& texts);
