// A world board on loopback for the client's tests (cpp-httplib): it answers posts as the
// test tells it, one answer after another, notes each flight posted (by a mark the test
// wrote into the flight's bytes), and answers a flight's state, the board's first page and
// one flight's recording as told.
#pragma once

#include <httplib.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeBoard {
public:
    struct Reply {
        int status;
        std::string body;
    };

    FakeBoard() {
        server_.Post("/api/flights", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_);
            // The form's parts, which cpp-httplib takes apart; or the body as it came.
            std::string sent = req.body;
            for (const auto& part : req.files) sent += part.second.content;
            posted_.push_back(MarkIn(sent));
            Reply r = posts_.empty() ? Reply{202, R"({"id": 1})"} : posts_.front();
            if (posts_.size() > 1) posts_.pop_front();
            res.status = r.status;
            res.set_content(r.body, "application/json");
        });
        server_.Get(R"(/api/flights/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_);
            res.status = 200;
            res.set_content(state_, "application/json");
        });
        server_.Get("/api/board", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_);
            res.status = board_.status;
            res.set_content(board_.body, "application/json");
        });
        server_.Get(R"(/api/flights/(\d+)/replay)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_);
            if (req.matches[1] != replayId_) {
                res.status = 404;
                res.set_content(R"({"error": "no such flight"})", "application/json");
                return;
            }
            res.status = 200;
            res.set_content(replay_, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bound, the socket already listens: a client's connection waits for the thread.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeBoard() {
        server_.stop();
        thread_.join();
    }

    int Port() const { return port_; }
    // The answers to the next posts, in turn; the last one stays for every later post.
    void AnswerPosts(std::vector<Reply> replies) {
        std::lock_guard<std::mutex> lock(m_);
        posts_.assign(replies.begin(), replies.end());
    }
    // GET /api/board's answer, and the one flight whose recording it serves.
    void AnswerBoard(Reply reply) {
        std::lock_guard<std::mutex> lock(m_);
        board_ = reply;
    }
    void ServeReplay(const std::string& id, const std::string& bytes) {
        std::lock_guard<std::mutex> lock(m_);
        replayId_ = id;
        replay_ = bytes;
    }
    void AnswerState(const std::string& json) {
        std::lock_guard<std::mutex> lock(m_);
        state_ = json;
    }
    // The marks of the flights posted so far, in the order they came.
    std::vector<std::string> Posted() {
        std::lock_guard<std::mutex> lock(m_);
        return posted_;
    }

    // A flight's bytes carrying `mark`, as the tests write them.
    static std::string FlightWithMark(const std::string& mark) { return "ORVR flight <" + mark + "> end"; }

private:
    static std::string MarkIn(const std::string& body) {
        const size_t from = body.find("ORVR flight <");
        if (from == std::string::npos) return "(no flight)";
        const size_t start = from + 13;
        const size_t end = body.find('>', start);
        return end == std::string::npos ? "(cut)" : body.substr(start, end - start);
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex m_;
    std::deque<Reply> posts_;
    std::vector<std::string> posted_;
    std::string state_ = R"({"state": "waiting"})";
    Reply board_{200, R"({"page": 1, "pages": 1, "total": 0, "entries": []})"};
    std::string replayId_, replay_;
};
