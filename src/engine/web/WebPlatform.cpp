/*
 * Joins the engine's device, network, dialog and sound interfaces to the functions of
 * library_lumora.js. A download is entered in running_ under a number and handed to the page; its
 * answer comes in through lumora_web_on_fetch, which finds the platform by the pointer fetching
 * and has the request moved to finished_. The callback runs later, from Pump. Sound waits for
 * Started, which makes the effects at the page's sample rate before Play passes on names.
 */
#include "engine/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Synth.h"
#include "log/Log.h"

extern "C" {
// library_lumora.js
char* lumora_web_query();
char* lumora_web_language();
char* lumora_web_system();
int lumora_web_online();
int lumora_web_open_url(const char* url);
int lumora_web_confirm(const char* title, const char* message);
void lumora_web_fetch(int id, const char* url, double timeoutMs, double maxBytes);
void lumora_web_audio_add(const char* name, const int16_t* samples, int count);
void lumora_web_audio_play(const char* name, double volume, int voices);
int lumora_web_persist(const char* folder);
}

namespace engine::web {
namespace {

// Takes a string the page allocated.
std::string take(char* text) {
    // The page gives up the buffer, so it is freed after the copy; null becomes an empty string.
    if (!text) return "";
    std::string out = text;
    std::free(text);
    return out;
}

WebPlatform* fetching = nullptr;  // the platform whose downloads are answered

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

// "%3A" -> ":" and "+" -> " ", as a form's query is written; a broken escape stays.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // In "%3A" the digits 3A are hex for 58, the code of the colon. Both are checked
            // first, as stoi throws when it finds no digit.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

WebPlatform::~WebPlatform() {
    // A download can outlast its platform: the answer then finds fetching null and is dropped.
    if (fetching == this) fetching = nullptr;
}

std::string WebPlatform::Language() const {
    return LanguageFromLocale(take(lumora_web_language()));
}

std::string WebPlatform::OperatingSystem() const {
    return take(lumora_web_system());
}

bool WebPlatform::IsAndroid() const {
    return OperatingSystem().find("Android") != std::string::npos;
}

bool WebPlatform::OpenURL(const std::string& url) {
    if (!IsWebUrl(url)) {
        lumora::log::warning("refused to open a URL that is not http or https");
        return false;
    }
    return lumora_web_open_url(url.c_str()) != 0;
}

bool WebPlatform::InternetReachable() {
    return lumora_web_online() != 0;
}

void WebPlatform::HttpGet(const std::string& url, HttpCallback done) {
    if (!IsWebUrl(url)) {
        HttpResult result;
        result.error = "only http and https URLs can be fetched";
        // Queued rather than called at once, so a refused URL reaches its callback from Pump like
        // a finished download.
        finished_.push_back({url, std::move(done), std::move(result)});
        return;
    }
    fetching = this;
    const int id = nextId_++;
    // Entered before the page is asked, so that Finished finds the request however soon the answer
    // comes.
    running_.emplace(id, Request{url, std::move(done), {}});
    lumora_web_fetch(id, url.c_str(), static_cast<double>(limits_.timeout.count()),
                     static_cast<double>(limits_.maxBodyBytes));
}

void WebPlatform::Finished(int id, HttpResult result) {
    auto it = running_.find(id);
    if (it == running_.end()) return;
    it->second.result = std::move(result);
    finished_.push_back(std::move(it->second));
    running_.erase(it);
}

int WebPlatform::Pump() {
    // The queue is emptied before the callbacks run: one of them may call HttpGet, and a refused
    // URL there appends to finished_, which would upset a loop over that vector. Such an entry
    // waits for the next Pump.
    auto ready = std::move(finished_);
    finished_.clear();
    for (auto& r : ready) {
        if (!r.result.ok)
            lumora::log::warning("HTTP GET " + withoutQuery(r.url) + ": " + r.result.error);
        if (r.done) r.done(r.result);
    }
    return static_cast<int>(ready.size());
}

void WebPlatform::ShowAlert(Alert alert) {
    if (lumora_web_confirm(alert.title.c_str(), alert.message.c_str())) {
        if (alert.onPositive) alert.onPositive();
    } else if (alert.onNegative) {
        alert.onNegative();
    }
}

void WebAudio::Started(int sampleRate) {
    // A rate of 0 or less leaves started_ false, so a later call with a usable rate still works.
    if (started_ || sampleRate <= 0) return;
    started_ = true;
    for (std::string_view name : sounds::All) {
        const std::vector<int16_t> samples = SynthesizeEffect(name, sampleRate);
        const std::string n(name);
        lumora_web_audio_add(n.c_str(), samples.data(), static_cast<int>(samples.size()));
    }
}

void WebAudio::Play(std::string_view sound) {
    if (!started_ || volume_ <= 0.0f) return;
    const std::string name(sound);
    lumora_web_audio_play(name.c_str(), volume_, kVoices);
}

void WebAudio::SetMasterVolume(float volume) {
    // clamp would let NaN through, since comparisons with NaN are false, so NaN is made silence
    // first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool PersistFolder(const std::string& folder) {
    return lumora_web_persist(folder.c_str()) != 0;
}

std::string PageQuery() {
    return take(lumora_web_query());
}

// Goes through the parts between the & signs and stops at the first match, so a repeated name
// gives its first value. Names are compared as written; the value is decoded. In
// "?autoplay&seed=1", autoplay has no = sign, so the whole part is the name.
bool QueryHas(std::string_view query, std::string_view name, std::string* value) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        std::string_view part = query.substr(0, end);
        const size_t eq = part.find('=');
        if (part.substr(0, eq) == name) {
            if (value)
                *value = eq == std::string_view::npos ? "" : percentDecoded(part.substr(eq + 1));
            return true;
        }
        // For the last part end equals the size, and end + 1 would take remove_prefix past the
        // text.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return false;
}

}  // namespace engine::web

// The page's answer to a download.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_web_on_fetch(int id, int ok, int status,
                                                         const char* body, int bodyLength,
                                                         const char* error) {
    engine::HttpResult result;
    result.ok = ok != 0;
    result.status = status;
    result.body.assign(body, static_cast<size_t>(std::max(bodyLength, 0)));
    result.error = error ? error : "";
    if (engine::web::fetching) engine::web::fetching->Finished(id, std::move(result));
}
