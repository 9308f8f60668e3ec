/*
 * Fetches URLs on one worker thread and delivers the results on the thread that calls Pump. Get
 * queues a job; the worker takes it from waiting_ through fetch to finished_, and Pump empties
 * finished_ and runs the callbacks. mutex_ guards the queues and the running count, and is not
 * held during a transfer or a callback. The destructor raises stopping_, which wakes an idle
 * worker and aborts a running transfer through curl's progress callback, then joins.
 */
#include "engine/sdl/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#include <utility>

#include "log/Log.h"

namespace engine::sdl {
namespace {

// libcurl is opened with the first download rather than linked: with its TLS, LDAP,
// Kerberos and SSH libraries it adds some 4 MB to every process, and a session that
// fetches nothing (no configuration address) never needs it.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
    std::string missing;  // why it could not be used; empty when it can
};

template <typename F>
bool bind(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

const Curl& curl() {
    // A function-local static is initialised once even with several threads, so all clients share
    // one loaded library. A failure is kept too: later fetches report the same `missing` text
    // without another try.
    static const Curl api = [] {
        Curl c;
        void* lib = nullptr;
        for (const char* file : {"libcurl.so.4", "libcurl.so"}) {
            if ((lib = dlopen(file, RTLD_NOW | RTLD_LOCAL))) break;
        }
        if (!lib) {
            const char* why = dlerror();
            c.missing = std::string("libcurl not available: ") + (why ? why : "not found");
            return c;
        }
        if (!bind(lib, "curl_global_init", c.globalInit) ||
            !bind(lib, "curl_easy_init", c.easyInit) || !bind(lib, "curl_easy_setopt", c.setopt) ||
            !bind(lib, "curl_easy_perform", c.perform) ||
            !bind(lib, "curl_easy_getinfo", c.getinfo) ||
            !bind(lib, "curl_easy_cleanup", c.cleanup) ||
            !bind(lib, "curl_easy_strerror", c.strerror)) {
            c.missing = "libcurl lacks the functions needed";
            return c;
        }
        if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.missing = "libcurl did not start";
        return c;
    }();
    return api;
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
    // Tested before appending, so the body never exceeds the cap: with a cap of 100 and 90 bytes
    // held, a chunk of 10 is kept and one of 11 ends the transfer.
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
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpClient::Get(const std::string& url, HttpCallback done) {
    Job job{url, std::move(done), {}};
    std::lock_guard lock(mutex_);
    if (!IsWebUrl(url)) {
        // A refused URL goes straight to finished_, so its callback still comes from Pump and not
        // from inside Get.
        job.result.error = "only http and https URLs can be fetched";
        finished_.push_back(std::move(job));
        return;
    }
    waiting_.push_back(std::move(job));
    // The first accepted URL starts the thread; without one there is nothing to join, hence the
    // joinable test in the destructor.
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    wake_.notify_one();
}

int HttpClient::Pump() {
    std::deque<Job> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that callbacks run unlocked: one may call Get, which takes mutex_, and
        // the new result waits for a later Pump.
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
    // running_ covers the job that is in neither queue while it downloads, so a request counts
    // from Get until Pump takes it.
    return waiting_.size() + running_ + finished_.size();
}

void HttpClient::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Stopping is tested before the queue, so jobs still waiting are dropped without a
        // callback.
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
    // Opened (and started) on the worker, with the first download.
    const Curl& api = engine::sdl::curl();
    if (!api.missing.empty()) {
        result.error = api.missing;
        return result;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        result.error = "could not start a transfer";
        return result;
    }
    Transfer transfer;
    transfer.cap = limits_.maxBodyBytes;
    transfer.stopping = &stopping_;
    char errorText[CURL_ERROR_SIZE] = {};

    api.setopt(curl, CURLOPT_URL, url.c_str());
    api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    api.setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
    // Lets curl refuse a body whose announced size is above the cap; onBody catches those whose
    // length is not known beforehand.
    api.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    api.setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    api.setopt(curl, CURLOPT_USERAGENT, "Lumora/0.1");
    api.setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    api.setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only when NOPROGRESS is 0, and without it stopping_ could
    // not interrupt a transfer.
    api.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    api.setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    api.setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = api.perform(curl);
    long status = 0;
    api.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.cleanup(curl);

    result.status = status;
    // Comes before the general error test, since a refusal by onBody arrives as a plain write
    // error that would hide the reason.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        // curl does not fill errorText for every error; a first byte still zero selects the
        // general text for the code.
        result.error = errorText[0] ? errorText : api.strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
        return result;
    }
    // Moved before the status check, so a reply such as 404 carries its body along with the error
    // text.
    result.body = std::move(transfer.body);
    if (status < 200 || status >= 300) {
        result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace engine::sdl
