/*
 * Keeps each picture in one of three forms: raw bytes, run-length packed words, or a painter
 * function called on every read. New pixels land in `raw_`, are cut or padded to size by
 * `fitPixels`, and `pack` then swaps them for runs if that pays. A sprite made from a future has
 * its size at once but takes its pixels in through `settle` on first need, so code that touches
 * the buffers has to settle first. The registry maps names to shared sprites and changes an
 * existing one in place.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "log/Log.h"

namespace engine {

namespace {
uint64_t nextSpriteId() {
    static uint64_t next = 1;
    return next++;
}

// Later copies trust `raw_` to hold exactly w * h * 4 bytes, so the length is forced here. A 2x2
// picture wants 16 bytes: given 12, its last pixel becomes 0,0,0,0; given 20, the last 4 are cut.
void fitPixels(const std::string& name, int w, int h, std::vector<uint8_t>& rgba) {
    size_t want = static_cast<size_t>(w < 0 ? 0 : w) * static_cast<size_t>(h < 0 ? 0 : h) * 4;
    if (rgba.size() != want) {
        lumora::log::warning("sprite \"" + name + "\": pixel buffer has " +
                             std::to_string(rgba.size()) + " bytes, expected " +
                             std::to_string(want));
        rgba.resize(want, 0);
    }
}
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define LUMORA_PAINT_IN_BACKGROUND 1
// One thread that paints pictures handed to it, first come first served; started with
// the first picture, it finishes what it was given before the process ends.
class BackgroundPainter {
public:
    using Job = std::packaged_task<std::vector<uint8_t>()>;

    // The future is taken before the job moves into the queue, since the worker may run and
    // destroy the job right away. Starting the thread under the lock keeps it to one. An exception
    // from `paint` is stored in the future and comes out where the result is fetched.
    std::future<std::vector<uint8_t>> Submit(std::function<std::vector<uint8_t>()> paint) {
        Job job(std::move(paint));
        auto result = job.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
        return result;
    }

    ~BackgroundPainter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so the worker cannot test the flag, miss the notify and then
            // sleep for good.
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                // Reached with an empty queue only when stopping; jobs still queued are painted
                // first, even after `stop_` is set.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the lock released, so Submit never waits for a painting.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

BackgroundPainter& backgroundPainter() {
    // Built on first use; its destructor at process exit drains the queue and joins the thread.
    static BackgroundPainter painter;
    return painter;
}
#endif

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::future<std::vector<uint8_t>> later)
    : name_(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      id_(nextSpriteId()),
      later_(std::move(later)) {}

void Sprite::takeLater() const {
    // Blocks until the painting is done and leaves `later_` invalid, so `settle` takes the picture
    // in only once.
    std::vector<uint8_t> rgba = later_.get();
    fitPixels(name_, width_, height_, rgba);
    raw_ = std::move(rgba);
    pack();
}

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      id_(nextSpriteId()),
      raw_(std::move(rgba)) {
    fitPixels(name_, width_, height_, raw_);
    pack();
}

Sprite::Sprite(std::string name, int width, int height, RowPainter paint, bool opaque)
    : name_(std::move(name)), width_(0), height_(0), id_(nextSpriteId()) {
    SetPainter(width, height, std::move(paint), opaque);
    // SetPainter has already bumped the version to 2; a new sprite starts at 1 like those of the
    // other constructors.
    version_ = 1;
}

void Sprite::SetPainter(int width, int height, RowPainter paint, bool opaque) {
    settle();  // a picture still being painted is replaced all the same
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(raw_);
    std::vector<uint32_t>().swap(runs_);
    std::vector<uint32_t>().swap(rows_);
    painter_ = std::move(paint);
    MarkChanged();
    // Has to follow MarkChanged, which forgets the known opacity.
    opaque_ = opaque;
    opaqueKnown_ = true;
}

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Without this, a painting still pending would overwrite the new pixels at the next read.
    settle();
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    painter_ = nullptr;
    raw_ = std::move(rgba);
    fitPixels(name_, width_, height_, raw_);
    // Old runs must go before packing: a new 0x0 picture leaves `raw_` empty, and leftover runs
    // would make it count as packed.
    runs_.clear();
    rows_.clear();
    pack();
    MarkChanged();
}

// Builds the runs in local vectors, so giving up at any row leaves `raw_` as it was. A 4x4 picture
// is 16 words with a budget of 12: in one colour it takes 2 words a row, 8 in all, and is packed;
// with no repeats it takes 5 a row and is given up after the third, at 15.
void Sprite::pack() const {
    const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
    if (w == 0 || h == 0) return;
    std::vector<uint32_t> runs, rows(h);
    const size_t budget = w * h * 3 / 4;  // words: packing must save a quarter
    std::vector<uint32_t> line(w);
    for (size_t y = 0; y < h; ++y) {
        rows[y] = static_cast<uint32_t>(runs.size());
        std::memcpy(line.data(), raw_.data() + y * w * 4, w * 4);
        size_t literalFrom = 0;
        auto literals = [&](size_t end) {
            if (end == literalFrom) return;
            runs.push_back(static_cast<uint32_t>(end - literalFrom) << 1);
            runs.insert(runs.end(), line.begin() + static_cast<std::ptrdiff_t>(literalFrom),
                        line.begin() + static_cast<std::ptrdiff_t>(end));
        };
        for (size_t x = 0; x < w;) {
            size_t end = x + 1;
            while (end < w && line[end] == line[x]) ++end;
            // A run of three costs two words instead of three; a pair would save nothing, so it
            // stays among the literals. The row A A A B C becomes 7, A, 4, B, C: 3 << 1 | 1, then
            // 2 << 1 with two pixels.
            if (end - x >= 3) {
                literals(x);
                runs.push_back(static_cast<uint32_t>(end - x) << 1 | 1u);
                runs.push_back(line[x]);
                literalFrom = end;
            }
            x = end;
        }
        // Flushing at the row's end keeps runs from crossing rows, so each row can be unpacked
        // from its own start.
        literals(w);
        if (runs.size() > budget) return;  // noise-like: stays as it is
    }
    runs.shrink_to_fit();
    runs_ = std::move(runs);
    rows_ = std::move(rows);
    // Emptying `raw_` is what makes `packed()` true.
    std::vector<uint8_t>().swap(raw_);
}

int Sprite::ReadRows(int y, int rows, uint8_t* out) const {
    // A negative `y` starts at the top row without reducing `rows`. With height 10, y = 8 and rows
    // = 5 yield 2 rows.
    y = std::max(y, 0);
    rows = std::min(rows, height_ - y);
    if (rows <= 0 || width_ <= 0) return 0;
    const size_t w = static_cast<size_t>(width_);
    // This check also settles a pending picture, so the branches below see its final form.
    if (painted()) {
        painter_(y, rows, out);
        return rows;
    }
    if (!packed()) {
        std::memcpy(out, raw_.data() + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(rows) * w * 4);
        return rows;
    }
    for (int r = 0; r < rows; ++r) {
        const size_t row = static_cast<size_t>(y + r);
        size_t at = rows_[row];
        // The last row has no successor in `rows_`, so it ends where the runs end.
        const size_t end = row + 1 < rows_.size() ? rows_[row + 1] : runs_.size();
        uint8_t* dst = out + static_cast<size_t>(r) * w * 4;
        while (at < end) {
            const uint32_t head = runs_[at++];
            const size_t count = head >> 1;
            if (head & 1u) {
                const uint32_t pixel = runs_[at++];
                for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * 4, &pixel, 4);
            } else {
                std::memcpy(dst, runs_.data() + at, count * 4);
                at += count;
            }
            dst += count * 4;
        }
    }
    return rows;
}

std::vector<uint8_t> Sprite::CopyPixels() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * height_ * 4);
    ReadRows(0, height_, px.data());
    return px;
}

const std::vector<uint8_t>& Sprite::pixels() const {
    if (packed() || painted()) {
        // CopyPixels finishes reading the old form before `raw_` is assigned. A painter stays set,
        // but with `raw_` filled the sprite no longer counts as painted.
        raw_ = CopyPixels();
        std::vector<uint32_t>().swap(runs_);
        std::vector<uint32_t>().swap(rows_);
    }
    return raw_;
}

std::vector<uint8_t>& Sprite::MutablePixels() {
    pixels();
    painter_ = nullptr;  // the edits are the picture now
    // The caller may change alpha through the reference, so the remembered answer cannot stand.
    opaqueKnown_ = false;
    return raw_;
}

bool Sprite::opaque() const {
    settle();
    if (opaqueKnown_) return opaque_;
    // Starting from true, the scan finds a picture without pixels opaque.
    opaque_ = true;
    if (packed()) {
        for (size_t at = 0; at < runs_.size() && opaque_;) {
            const uint32_t head = runs_[at++];
            // A repeated run stores its pixel once, so one check covers the whole run.
            const size_t count = head & 1u ? 1 : head >> 1;
            for (size_t i = 0; i < count; ++i) {
                uint8_t px[4];
                std::memcpy(px, &runs_[at + i], 4);
                if (px[3] != 255) {
                    opaque_ = false;
                    break;
                }
            }
            at += count;
        }
    } else {
        for (size_t i = 3; i < raw_.size(); i += 4) {
            if (raw_[i] != 255) {
                opaque_ = false;
                break;
            }
        }
    }
    opaqueKnown_ = true;
    return opaque_;
}

// Counts contents, not spare capacity, and waits for a pending painting. The one-colour 4x4
// picture holds 8 run words and 4 row words, 48 bytes instead of 64.
size_t Sprite::heldBytes() const {
    settle();
    return raw_.size() + (runs_.size() + rows_.size()) * sizeof(uint32_t);
}

SpritePtr SpriteRegistry::Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) {
        // The sprite object and its id stay, so holders of the pointer see the new picture and the
        // raised version.
        it->second->SetPixels(width, height, std::move(rgba));
        return it->second;
    }
    auto s = std::make_shared<Sprite>(name, width, height, std::move(rgba));
    sprites_.emplace(std::move(name), s);
    return s;
}

SpritePtr SpriteRegistry::AddCopyOf(const SpritePtr& master) {
    if (SpritePtr s = Find(master->name())) {
        if (s == master) return s;
        // Sizes are compared first, because comparing pixels unpacks both pictures into temporary
        // buffers.
        if (s->width() == master->width() && s->height() == master->height() &&
            s->CopyPixels() == master->CopyPixels())
            return s;
    }
    return Add(master->name(), master->width(), master->height(), master->CopyPixels());
}

SpritePtr SpriteRegistry::AddPainted(std::string name, int width, int height, RowPainter paint,
                                     bool opaque) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) {
        it->second->SetPainter(width, height, std::move(paint), opaque);
        return it->second;
    }
    auto s = std::make_shared<Sprite>(name, width, height, std::move(paint), opaque);
    sprites_.emplace(std::move(name), s);
    return s;
}

SpritePtr SpriteRegistry::AddPaintedLater(std::string name, int width, int height,
                                          std::function<std::vector<uint8_t>()> paint) {
#if defined(LUMORA_PAINT_IN_BACKGROUND)
    // Only a new name goes to the background; for a known one, control falls through to Add and
    // `paint` runs on the calling thread.
    if (sprites_.find(name) == sprites_.end()) {
        auto s = std::make_shared<Sprite>(name, width, height,
                                          backgroundPainter().Submit(std::move(paint)));
        sprites_.emplace(std::move(name), s);
        return s;
    }
#endif
    return Add(std::move(name), width, height, paint());
}

// Fills a full buffer and leaves the saving to `pack`: from three pixels wide each row shrinks to
// two words, while narrower pictures stay raw.
SpritePtr SpriteRegistry::AddSolid(std::string name, int width, int height, uint8_t r, uint8_t g,
                                   uint8_t b, uint8_t a) {
    size_t n =
        static_cast<size_t>(width < 0 ? 0 : width) * static_cast<size_t>(height < 0 ? 0 : height);
    std::vector<uint8_t> px(n * 4);
    for (size_t i = 0; i < n; ++i) {
        px[i * 4 + 0] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = a;
    }
    return Add(std::move(name), width, height, std::move(px));
}

SpritePtr SpriteRegistry::Find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : it->second;
}

bool SpriteRegistry::Remove(std::string_view name) {
    // Drops only the registry's share; a sprite still held elsewhere lives on, and adding the name
    // again makes a new sprite with a new id.
    return sprites_.erase(std::string(name)) > 0;
}

void SpriteRegistry::Clear() {
    sprites_.clear();
}

}  // namespace engine
