// The browser side of the web backend: the canvas, pictures and texts, pointer and
// keyboard events, Web Audio, the stored files and downloads. The C++ side calls the
// functions below; the page's events come back through the exported lumora_web_on_*
// functions.
mergeInto(LibraryManager.library, {
  $LW: {
    canvas: null,
    ctx: null,
    pictures: null,  // sprite id -> canvas holding its pixels
    tinted: null,    // "id|r|g|b" -> canvas of the picture multiplied by a colour
    layouts: null,   // laid-out texts, by everything that decides the layout
    measure: null,        // a context kept for measuring texts
    pointerId: null,      // the one pointer (mouse, pen or first finger) that drives the game
    audio: null,
    effects: null,   // name -> AudioBuffer
    voices: 0,
    fontFamily: 'Lumora, "DejaVu Sans", sans-serif',
    // What a text of `size` takes, in the font's own proportions (DejaVu Sans: ascent
    // 1901 and descent 483 of 2048 units; line skip the same as the height).
    ascent: 1901 / 2048,
    height: 2384 / 2048,

    font: function(size, bold) {
      return (bold ? 'bold ' : '') + size + 'px ' + LW.fontFamily;
    },

    // Lines of `text` as the desktop lays them out: breaks at "\n" and, with a wrap
    // width, greedily between words (a word wider than the width stands alone).
    lines: function(text, size, bold, wrap) {
      const m = LW.measure;
      m.font = LW.font(size, bold);
      const width = (s) => m.measureText(s).width;
      const out = [];
      for (const paragraph of text.split('\n')) {
        if (wrap <= 0 || width(paragraph) <= wrap) {
          out.push(paragraph);
          continue;
        }
        let from = 0;
        while (from < paragraph.length) {
          let cut = paragraph.indexOf(' ', from);
          if (cut < 0) cut = paragraph.length;
          while (cut < paragraph.length) {
            let word = cut;
            while (word < paragraph.length && paragraph[word] === ' ') ++word;
            if (word >= paragraph.length) break;
            let after = paragraph.indexOf(' ', word);
            if (after < 0) after = paragraph.length;
            if (width(paragraph.substring(from, after)) > wrap) break;
            cut = after;
          }
          out.push(paragraph.substring(from, cut));
          from = cut;
          while (from < paragraph.length && paragraph[from] === ' ') ++from;
        }
      }
      return out.map((s) => ({text: s, width: width(s)}));
    },

    fits: function(text, size, bold, wrap, boxW, boxH) {
      const lines = LW.lines(text, size, bold, wrap);
      let widest = 0;
      for (const l of lines) widest = Math.max(widest, Math.ceil(l.width));
      const h = Math.round(size * LW.height) * lines.length;
      return widest <= boxW && (lines.length <= 1 || h <= boxH);
    },

    // The largest size from `size` down to 40% of it at which the text fits its box.
    layout: function(text, size, bold, wrap, boxW, boxH, shrink, clip) {
      const key = size + '|' + bold + '|' + wrap + '|' + boxW + '|' + boxH + '|' + shrink + '|' +
                  clip + '|' + text;
      let found = LW.layouts.get(key);
      if (found) return found;
      let best = size;
      if (shrink && boxW > 0 && boxH > 0 && !LW.fits(text, size, bold, wrap, boxW, boxH)) {
        let lo = Math.max(1, Math.round(size * 0.4)), hi = size - 1;
        best = lo;
        while (lo <= hi) {
          const mid = (lo + hi) >> 1;
          if (LW.fits(text, mid, bold, wrap, boxW, boxH)) {
            best = mid;
            lo = mid + 1;
          } else {
            hi = mid - 1;
          }
        }
      }
      found = {size: best, lines: LW.lines(text, best, bold, wrap)};
      // A line still too wide for its box: its end (a field being typed in) or its start
      // and an ellipsis (a name plate), as the desktop cuts it, by whole characters.
      if (clip && !wrap && boxW > 0 && found.lines.length === 1 &&
          Math.ceil(found.lines[0].width) > boxW) {
        const chars = Array.from(text), n = chars.length;
        const candidate = (kept) => clip === 1 ? chars.slice(n - kept).join('')
                                               : chars.slice(0, kept).join('') + '\u2026';
        let lo = 0, hi = n === 0 ? 0 : n - 1;
        while (lo < hi) {
          const mid = (lo + hi + 1) >> 1;
          if (Math.ceil(LW.lines(candidate(mid), best, bold, 0)[0].width) <= boxW) lo = mid;
          else hi = mid - 1;
        }
        found = {size: best, lines: LW.lines(candidate(lo), best, bold, 0)};
      }
      if (LW.layouts.size > 2000) LW.layouts.clear();
      LW.layouts.set(key, found);
      return found;
    },

    // `picture` resized to w x h, kept for the next frames (a few sizes per picture);
    // null once the picture has asked for too many sizes.
    resized: function(picture, w, h) {
      let entry = LW.sized.get(picture);
      if (!entry) LW.sized.set(picture, (entry = {sizes: [], misses: 0}));
      for (const s of entry.sizes) {
        if (s.width === w && s.height === h) return s;
      }
      if (++entry.misses > 12 || w < 1 || h < 1) return null;
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const t = c.getContext('2d');
      t.imageSmoothingQuality = 'high';
      t.drawImage(picture, 0, 0, w, h);
      entry.sizes.unshift(c);
      if (entry.sizes.length > 3) entry.sizes.pop();
      return c;
    },

    tint: function(id, picture, r, g, b) {
      const key = id + '|' + r + '|' + g + '|' + b;
      let c = LW.tinted.get(key);
      if (c) return c;
      c = document.createElement('canvas');
      c.width = picture.width;
      c.height = picture.height;
      const t = c.getContext('2d');
      t.drawImage(picture, 0, 0);
      t.globalCompositeOperation = 'multiply';
      t.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      t.fillRect(0, 0, c.width, c.height);
      // Multiplying filled the transparent pixels too: keep the picture's own alpha.
      t.globalCompositeOperation = 'destination-in';
      t.drawImage(picture, 0, 0);
      if (LW.tinted.size > 400) LW.tinted.clear();
      LW.tinted.set(key, c);
      return c;
    },

    // The canvas's backing store follows its size on the page, in device pixels, but
    // never beyond what the 1920x1080 table needs.
    fit: function() {
      const c = LW.canvas;
      const cssW = Math.max(1, c.clientWidth), cssH = Math.max(1, c.clientHeight);
      let ratio = window.devicePixelRatio || 1;
      // The letterboxed table stands at min(cssW / 1920, cssH / 1080) of its size.
      ratio = Math.min(ratio, Math.max(1, 1920 / cssW, 1080 / cssH));
      const w = Math.max(1, Math.round(cssW * ratio)), h = Math.max(1, Math.round(cssH * ratio));
      if (c.width !== w || c.height !== h) {
        c.width = w;
        c.height = h;
        return true;
      }
      return false;
    },

    toBacking: function(e) {
      const r = LW.canvas.getBoundingClientRect();
      return [(e.clientX - r.left) * LW.canvas.width / Math.max(1, r.width),
              (e.clientY - r.top) * LW.canvas.height / Math.max(1, r.height)];
    },

    startAudio: function() {
      if (LW.audio || !(window.AudioContext || window.webkitAudioContext)) return;
      try {
        LW.audio = new (window.AudioContext || window.webkitAudioContext)();
      } catch (e) {
        return;
      }
      if (LW.audio.state === 'suspended') LW.audio.resume();
      Module['_lumora_web_on_audio'](LW.audio.sampleRate);
    },

    // Mirrors every file the game replaces or deletes under `folder` into the page's
    // local storage, one entry per file, at the moment it happens.
    persist: function(folder) {
      const prefix = 'lumora:' + folder;
      const inside = (p) => typeof p === 'string' && p.startsWith(folder + '/');
      const save = (path) => {
        if (!inside(path)) return;
        try {
          localStorage.setItem('lumora:' + path, FS.readFile(path, {encoding: 'utf8'}));
        } catch (e) {
          err('storage: could not keep ' + path + ': ' + e);
        }
      };
      const rename = FS.rename;
      FS.rename = function(from, to) {
        rename.call(FS, from, to);
        if (inside(from)) localStorage.removeItem('lumora:' + from);
        save(to);
      };
      const unlink = FS.unlink;
      FS.unlink = function(path) {
        unlink.call(FS, path);
        if (inside(path)) localStorage.removeItem('lumora:' + path);
      };
      FS.mkdirTree(folder);
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (!key || !key.startsWith(prefix + '/')) continue;
        const path = key.substring('lumora:'.length);
        const dir = path.substring(0, path.lastIndexOf('/'));
        try {
          FS.mkdirTree(dir);
          FS.writeFile(path, localStorage.getItem(key));
        } catch (e) {
          err('storage: could not restore ' + path + ': ' + e);
        }
      }
    },
  },

  lumora_web_init__deps: ['$LW'],
  lumora_web_init: function() {
    const c = document.getElementById('canvas');
    LW.pictures = new Map();
    LW.tinted = new Map();
    LW.layouts = new Map();
    LW.sized = new WeakMap();
    LW.effects = new Map();
    LW.canvas = c;
    LW.ctx = c.getContext('2d', {alpha: false});
    LW.measure = document.createElement('canvas').getContext('2d');
    LW.fit();
    const call = (name, ...args) => Module['_lumora_web_on_' + name](...args);
    // Mouse, pen and touch arrive as pointer events; the first one down drives the
    // game's one pointer until it is released, others are ignored.
    c.addEventListener('pointerdown', (e) => {
      LW.startAudio();
      if (LW.pointerId !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      LW.pointerId = e.pointerId;
      try {
        c.setPointerCapture(e.pointerId);
      } catch (x) {
      }
      e.preventDefault();
      const p = LW.toBacking(e);
      call('pointer', 0, p[0], p[1]);
    });
    c.addEventListener('pointermove', (e) => {
      if (LW.pointerId !== null && e.pointerId !== LW.pointerId) return;
      if (LW.pointerId === null && e.pointerType !== 'mouse') return;
      const p = LW.toBacking(e);
      call('pointer', 1, p[0], p[1]);
    });
    const release = (e) => {
      if (e.pointerId !== LW.pointerId) return;
      LW.pointerId = null;
      const p = LW.toBacking(e);
      call('pointer', e.type === 'pointercancel' ? 3 : 2, p[0], p[1]);
    };
    c.addEventListener('pointerup', release);
    c.addEventListener('pointercancel', release);
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    const keys = {Escape: 1, GoBack: 1, BrowserBack: 1, Home: 2, Backspace: 10, Delete: 11,
                  ArrowLeft: 12, ArrowRight: 13, End: 15, Enter: 16, ArrowUp: 17, ArrowDown: 18};
    // The play keys that are printed characters: the game's only while no text field
    // takes them.
    const playKeys = {' ': 19, d: 20, D: 20, p: 21, P: 21};
    const key = (e, down) => {
      if (down) LW.startAudio();
      const code = keys[e.key];
      if (code) {
        call('key', code, down ? 1 : 0, e.repeat ? 1 : 0);
        e.preventDefault();
        return;
      }
      // Printed characters go to the selected text field, if any.
      if (down && e.key.length > 0 && [...e.key].length === 1 && !e.ctrlKey && !e.metaKey) {
        const p = allocateUTF8(e.key);
        const taken = call('text', p);
        _free(p);
        if (taken) {
          e.preventDefault();
          return;
        }
      }
      const play = playKeys[e.key];
      if (play && !e.ctrlKey && !e.metaKey) {
        call('key', play, down ? 1 : 0, e.repeat ? 1 : 0);
        e.preventDefault();
      }
    };
    window.addEventListener('keydown', (e) => key(e, true));
    window.addEventListener('keyup', (e) => key(e, false));
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') LW.pointerId = null;
      call('visibility', document.visibilityState === 'hidden' ? 1 : 0);
    });
    window.addEventListener('resize', () => {
      if (LW.fit()) call('resize', c.width, c.height);
    });
    return 1;
  },

  // While a text field of the game is selected a hidden text box of the page holds the
  // focus, so that a phone shows its keyboard; what is typed into it goes to the game.
  lumora_web_text_input__deps: ['$LW'],
  lumora_web_text_input: function(on) {
    if (!LW.typing) {
      const box = document.createElement('input');
      box.type = 'text';
      box.autocomplete = 'off';
      box.setAttribute('autocapitalize', 'off');
      box.setAttribute('aria-hidden', 'true');
      // 16 px keeps phones from zooming the page; off the visible table, see-through.
      box.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
                          'font-size:16px;border:0;padding:0;';
      box.addEventListener('input', (e) => {
        if (e.inputType && e.inputType.startsWith('delete')) {
          Module['_lumora_web_on_key'](e.inputType === 'deleteContentForward' ? 11 : 10, 1, 0);
        } else if (box.value) {
          const p = allocateUTF8(box.value);
          Module['_lumora_web_on_text'](p);
          _free(p);
        }
        box.value = '';
      });
      document.body.appendChild(box);
      LW.typing = box;
    }
    if (on) {
      LW.typing.focus({preventScroll: true});
    } else {
      LW.typing.blur();
      LW.canvas.focus({preventScroll: true});
    }
  },

  lumora_web_canvas_size__deps: ['$LW'],
  lumora_web_canvas_size: function(w, h) {
    LW.fit();
    HEAP32[w >> 2] = LW.canvas.width;
    HEAP32[h >> 2] = LW.canvas.height;
  },

  lumora_web_upload__deps: ['$LW'],
  lumora_web_upload: function(id, w, h, pixels) {
    let c = LW.pictures.get(id);
    if (!c) {
      c = document.createElement('canvas');
      LW.pictures.set(id, c);
    }
    c.width = w;
    c.height = h;
    const data = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + w * h * 4)), w, h);
    c.getContext('2d').putImageData(data, 0, 0);
    for (const key of LW.tinted.keys()) {
      if (key.startsWith(id + '|')) LW.tinted.delete(key);
    }
  },

  lumora_web_forget__deps: ['$LW'],
  lumora_web_forget: function(id) {
    LW.pictures.delete(id);
    for (const key of LW.tinted.keys()) {
      if (key.startsWith(id + '|')) LW.tinted.delete(key);
    }
  },

  // Draws `count` items of `stride` doubles each (see WebCanvas.cpp for the layout),
  // over black bars around the letterboxed table.
  lumora_web_draw__deps: ['$LW'],
  lumora_web_draw: function(items, count, stride) {
    const ctx = LW.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, LW.canvas.width, LW.canvas.height);
    ctx.textBaseline = 'alphabetic';
    const f = HEAPF64;
    let at = items >> 3;
    for (let i = 0; i < count; ++i, at += stride) {
      const kind = f[at];
      ctx.setTransform(f[at + 2], f[at + 3], f[at + 4], f[at + 5], f[at + 6], f[at + 7]);
      ctx.globalAlpha = f[at + 15];
      const r = f[at + 12], g = f[at + 13], b = f[at + 14];
      const x = f[at + 8], y = f[at + 9], w = f[at + 10], h = f[at + 11];
      if (kind === 1) {
        let picture = LW.pictures.get(f[at + 1]);
        if (!picture) continue;
        if (r !== 255 || g !== 255 || b !== 255) picture = LW.tint(f[at + 1], picture, r, g, b);
        const A = f[at + 2], D = f[at + 5];
        if (f[at + 3] === 0 && f[at + 4] === 0 && A > 0 && D > 0) {
          // An upright picture drawn at another size (the felt, the table's small cards)
          // is resized once to that size and then copied pixel for pixel: resampling it
          // every frame is most of a software canvas's work. A picture whose size keeps
          // changing (a growing card) is drawn as it is.
          const dw = Math.round(A * w), dh = Math.round(D * h);
          const sized = dw === picture.width && dh === picture.height ? picture : LW.resized(picture, dw, dh);
          if (sized) {
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.drawImage(sized, Math.round(A * x + f[at + 6]), Math.round(D * y + f[at + 7]));
            continue;
          }
        }
        ctx.drawImage(picture, x, y, w, h);
      } else if (kind === 2) {
        ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        ctx.fillRect(x, y, w, h);
      } else if (kind === 3) {
        const text = UTF8ToString(f[at + 1], f[at + 16]);
        const flags = f[at + 18];
        const bold = (flags & 1) !== 0;
        const align = (flags >> 1) & 15;  // UpperLeft .. LowerRight
        const wrap = (flags & 32) !== 0;
        const shrink = (flags & 64) !== 0;
        const clip = (flags >> 7) & 3;  // 1: keep the end, 2: the start and an ellipsis
        const boxW = Math.round(w), boxH = Math.round(h);
        const laid = LW.layout(text, f[at + 17], bold, wrap ? Math.max(1, boxW) : 0, boxW, boxH,
                               shrink, clip);
        const size = laid.size;
        const skip = Math.round(size * LW.height);
        const blockH = skip * laid.lines.length;
        // x, y: the box's top-left; y grows downwards here.
        let top = y + (h - blockH) * 0.5;
        const row = Math.floor(align / 3), column = align % 3;
        if (row === 0) top = y;
        if (row === 2) top = y + h - blockH;
        top = Math.round(top);
        ctx.font = LW.font(size, bold);
        ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        ctx.textAlign = column === 0 ? 'left' : column === 2 ? 'right' : 'center';
        const left = column === 0 ? x : column === 2 ? x + w : x + w * 0.5;
        for (let k = 0; k < laid.lines.length; ++k) {
          ctx.fillText(laid.lines[k].text, left, top + k * skip + Math.round(size * LW.ascent));
        }
      }
    }
  },

  // Makes the canvas draw what it was given now (benchmarks): reading a pixel back
  // waits for it.
  lumora_web_flush__deps: ['$LW'],
  lumora_web_flush: function() {
    LW.ctx.getImageData(0, 0, 1, 1);
  },

  lumora_web_audio_add__deps: ['$LW'],
  lumora_web_audio_add: function(name, samples, count) {
    if (!LW.audio || count <= 0) return;
    const buffer = LW.audio.createBuffer(1, count, LW.audio.sampleRate);
    const data = buffer.getChannelData(0);
    const from = samples >> 1;
    for (let i = 0; i < count; ++i) data[i] = HEAP16[from + i] / 32768;
    LW.effects.set(UTF8ToString(name), buffer);
  },

  lumora_web_audio_play__deps: ['$LW'],
  lumora_web_audio_play: function(name, volume, voices) {
    const buffer = LW.audio && LW.effects.get(UTF8ToString(name));
    if (!buffer || LW.voices >= voices) return;
    const source = LW.audio.createBufferSource();
    source.buffer = buffer;
    const gain = LW.audio.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(LW.audio.destination);
    ++LW.voices;
    source.onended = () => --LW.voices;
    source.start();
  },

  lumora_web_persist__deps: ['$LW', '$FS'],
  lumora_web_persist: function(folder) {
    try {
      LW.persist(UTF8ToString(folder));
      return 1;
    } catch (e) {
      err('storage: ' + e);
      return 0;
    }
  },

  // GET with the desktop's limits; the answer comes back through lumora_web_on_fetch.
  lumora_web_fetch__deps: ['$LW'],
  lumora_web_fetch: function(id, url, timeoutMs, maxBytes) {
    const address = UTF8ToString(url);
    const done = (ok, status, body, error) => {
      const bytes = body || new Uint8Array(0);
      const b = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, b);
      const e = allocateUTF8(error || '');
      Module['_lumora_web_on_fetch'](id, ok ? 1 : 0, status, b, bytes.length, e);
      _free(b);
      _free(e);
    };
    const abort = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      abort.abort();
    }, timeoutMs);
    const tooLarge = 'response larger than ' + maxBytes + ' bytes';
    (async () => {
      let status = 0;
      try {
        const response = await fetch(address, {signal: abort.signal, cache: 'no-store', redirect: 'follow'});
        status = response.status;
        const length = Number(response.headers.get('content-length') || 0);
        if (length > maxBytes) {
          abort.abort();
          return done(false, status, null, tooLarge);
        }
        const parts = [];
        let total = 0;
        const reader = response.body.getReader();
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          total += part.value.length;
          if (total > maxBytes) {
            abort.abort();
            return done(false, status, null, tooLarge);
          }
          parts.push(part.value);
        }
        const body = new Uint8Array(total);
        let at = 0;
        for (const p of parts) {
          body.set(p, at);
          at += p.length;
        }
        if (status < 200 || status >= 300) return done(false, status, body, 'HTTP status ' + status);
        done(true, status, body, '');
      } catch (e) {
        const why = e && e.message ? e.message : String(e);
        done(false, timedOut ? 0 : status, null, timedOut ? 'timed out: ' + why : why);
      } finally {
        clearTimeout(timer);
      }
    })();
  },

  lumora_web_query: function() {
    return allocateUTF8(location.search || '');
  },

  lumora_web_language: function() {
    return allocateUTF8((navigator.languages && navigator.languages[0]) || navigator.language || '');
  },

  lumora_web_system: function() {
    return allocateUTF8('Web / ' + (navigator.platform || 'unknown') + ' / ' + navigator.userAgent);
  },

  lumora_web_online: function() {
    return navigator.onLine ? 1 : 0;
  },

  lumora_web_open_url: function(url) {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
  },

  lumora_web_confirm: function(title, message) {
    return window.confirm(UTF8ToString(title) + '\n\n' + UTF8ToString(message)) ? 1 : 0;
  },

  // The page's own hooks: the first picture, and the end of a run that ends.
  lumora_web_notify: function(what, detail) {
    const name = UTF8ToString(what), text = UTF8ToString(detail);
    if (typeof Module['onLumora'] === 'function') Module['onLumora'](name, text);
  },
});
