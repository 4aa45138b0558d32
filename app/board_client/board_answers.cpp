/*
 * Writes a flight as the multipart form a board takes, and reads the board's JSON answers into
 * PostAnswer, FlightState and BoardBest. Every body is parsed without exceptions, so unreadable
 * JSON becomes a discarded value. That value fails each is_object test and leaves the answer at
 * its default kind: TryLater, Unknown or NotReached. FormBoundary comes before FlightForm, because
 * the form's parts are told apart only by a boundary absent from the replay bytes.
 */
#include "app/board_client/board_answers.h"

#include <nlohmann/json.hpp>

namespace {

// The board's error texts, or, for an answer that has none, the status.
std::string ErrorOf(unsigned long status, const nlohmann::json& j) {
    // A string "error" member wins. A number there, or a body that is not an object (such as an
    // HTML page), falls back to the status, so a bare 413 gives "the board answered 413".
    if (j.is_object() && j.contains("error") && j["error"].is_string()) return j["error"];
    return "the board answered " + std::to_string(status);
}

nlohmann::json Parse(const std::string& body) {
    return nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
}

bool WholeNumber(const nlohmann::json& j, const char* key, long long* out) {
    // Only JSON integers count: 5.0 or "5" return false and leave *out at the caller's default.
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    *out = j[key].get<long long>();
    return true;
}

// "YYYY-MM-DD": the day's own words on the results, so nothing else gets there.
bool DateText(const std::string& text) {
    // Checks the shape alone: ten characters, dashes at indexes 4 and 7, digits elsewhere. Whether
    // the month and day exist is not checked.
    if (text.size() != 10) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

}  // namespace

std::string FlightForm(const std::string& replay, const std::string& name,
                       const std::string& token, const std::string& boundary) {
    std::string form;
    auto field = [&](const char* fieldName, const std::string& value, const char* fileName) {
        form += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + fieldName + "\"";
        if (fileName != nullptr) {
            form += std::string("; filename=\"") + fileName + "\"\r\n";
            form += "Content-Type: application/octet-stream";
        }
        // The value follows the blank line raw, so the replay's bytes go in unescaped; only the
        // boundary keeps them apart from the next part.
        form += "\r\n\r\n" + value + "\r\n";
    };
    field("replay", replay, "flight.orvr");
    field("name", name, nullptr);
    if (!token.empty()) field("token", token, nullptr);
    form += "--" + boundary + "--\r\n";
    return form;
}

std::string FormBoundary(const std::string& replay, unsigned long long seed) {
    for (;;) {
        // xorshift64*: any spread of digits will do, the search below makes it safe.
        seed ^= seed >> 12;
        seed ^= seed << 25;
        seed ^= seed >> 27;
        // Xorshift from zero stays at zero, so zero is replaced to keep the search moving.
        if (seed == 0) seed = 0x9e3779b97f4a7c15ull;
        const std::string boundary = "orvendale-" + std::to_string(seed * 0x2545f4914f6cdd1dull);
        if (replay.find(boundary) == std::string::npos) return boundary;
    }
}

PostAnswer ReadPostAnswer(unsigned long status, const std::string& body) {
    PostAnswer a;
    const nlohmann::json j = Parse(body);
    if (status == 202 || status == 200) {
        // A 200 or 202 without an object holding a positive integer id stays TryLater.
        if (j.is_object() && WholeNumber(j, "id", &a.id) && a.id > 0) {
            a.kind = PostAnswer::Kind::Taken;
            if (j.contains("token") && j["token"].is_string()) a.token = j["token"];
        }
        return a;  // a success without an id is no answer: try again later
    }
    // Any status not listed here or above, such as 429 or 503, stays TryLater with no reason.
    if (status == 400 || status == 403 || status == 411 || status == 413) {
        a.kind = PostAnswer::Kind::Refused;
        a.why = ErrorOf(status, j);
    }
    return a;
}

FlightState ReadFlightState(unsigned long status, const std::string& body) {
    FlightState s;
    const nlohmann::json j = Parse(body);
    if (status != 200 || !j.is_object() || !j.contains("state") || !j["state"].is_string()) return s;
    const std::string state = j["state"];
    if (state == "waiting") {
        s.kind = FlightState::Kind::Waiting;
    } else if (state == "exact" && WholeNumber(j, "rank", &s.rank) && WholeNumber(j, "of", &s.of) &&
               s.rank >= 1 && s.of >= s.rank) {
        // Reached only when rank and of are integers with 1 <= rank <= of; an "exact" with rank 5
        // of 3 falls through and stays Unknown.
        s.kind = FlightState::Kind::Exact;
        // A day's flight is ranked on its day's board; anything but a date is no day.
        if (j.contains("day") && j["day"].is_string() && DateText(j["day"].get<std::string>()))
            s.day = j["day"];
    } else if (state == "refused") {
        s.kind = FlightState::Kind::Refused;
        s.reason = j.contains("reason") && j["reason"].is_string() ? j["reason"].get<std::string>()
                                                                    : std::string("no reason given");
    }
    return s;
}

BoardBest ReadBoardBest(unsigned long status, const std::string& body) {
    BoardBest b;
    const nlohmann::json j = Parse(body);
    // Only entries[0] is read. A missing entries key stays NotReached, as does a first row without
    // a positive id, non-negative centiseconds and a string name.
    if (status != 200 || !j.is_object() || !j.contains("entries") || !j["entries"].is_array()) return b;
    const nlohmann::json& entries = j["entries"];
    if (entries.empty()) {
        b.kind = BoardBest::Kind::Empty;
        return b;
    }
    const nlohmann::json& first = entries[0];
    if (!first.is_object() || !WholeNumber(first, "id", &b.id) || b.id <= 0 ||
        !WholeNumber(first, "centiseconds", &b.centiseconds) || b.centiseconds < 0 ||
        !first.contains("name") || !first["name"].is_string())
        return b;
    b.name = first["name"];
    b.kind = BoardBest::Kind::Found;
    return b;
}
