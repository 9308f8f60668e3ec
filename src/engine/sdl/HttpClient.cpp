#include "engine/sdl/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "log/Log.h"

namespace engine::sdl {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    size_t cap = 0;
    bool overCap = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + bytes > t->cap) {
        t->overCap = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stopping->load() ? 1 : 0;  // non-zero aborts the transfer
}

// Query strings may carry keys; the log gets the address only.
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : limits_(limits) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpClient::Get(const std::string& url, HttpCallback done) {
    Job job{url, std::move(done), {}};
    std::lock_guard lock(mutex_);
    if (!IsWebUrl(url)) {
        job.result.error = "only http and https URLs can be fetched";
        finished_.push_back(std::move(job));
        return;
    }
    // Started with the first download, not with the client: a session that fetches
    // nothing never loads the TLS libraries (a few MB of memory, some start-up time).
    initCurlOnce();
    waiting_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    wake_.notify_one();
}

int HttpClient::Pump() {
    std::deque<Job> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (auto& job : ready) {
        // Logged here rather than on the worker: the log is a main-thread facility.
        if (!job.result.ok)
            lumora::log::warning("HTTP GET " + withoutQuery(job.url) + ": " + job.result.error);
        if (job.done) job.done(job.result);
    }
    return static_cast<int>(ready.size());
}

size_t HttpClient::Outstanding() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + running_ + finished_.size();
}

void HttpClient::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        ++running_;
        lock.unlock();
        job.result = fetch(job.url);
        lock.lock();
        --running_;
        finished_.push_back(std::move(job));
    }
}

HttpResult HttpClient::fetch(const std::string& url) {
    HttpResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not start a transfer";
        return result;
    }
    Transfer transfer;
    transfer.cap = limits_.maxBodyBytes;
    transfer.stopping = &stopping_;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Lumora/0.1");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    result.status = status;
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
        return result;
    }
    result.body = std::move(transfer.body);
    if (status < 200 || status >= 300) {
        result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace engine::sdl
