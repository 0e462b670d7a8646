// The module's JavaScript API: each function calls the C API of pomuron.h and copies what it
// returns into JavaScript values, so that nothing of the module's memory outlives a call.
//
//   const pomuron = await createPomuron();
//   const sound = pomuron.render({ text: 'ぴゅーん', pitch: 60, seed: 1 });  // or render('ぴゅーん.1P60S1')
//   sound.status === 0 ? sound.wave : sound.message;
//
// Settings are { text, lengthScale, lengthMs, volume, intonation, pitch, rate, bits, seed }; a
// field left out has the value of a new sound (pomuron_settings_init).
(function () {
  // pomuron_settings as this API knows it (the first release's 44 bytes on wasm32): a newer
  // library reads only these, as its rules for older callers say.
  var SETTINGS_SIZE = 44;
  var FIELDS = [['lengthScale', 8], ['lengthMs', 12], ['volume', 16], ['intonation', 20], ['pitch', 24],
                ['rate', 28], ['bits', 32]];
  var LINK_CAPACITY = 512, WORD_CAPACITY = 256, MESSAGE_CAPACITY = 512, CURVE_POINTS = 10000;

  // Runs body with n fresh bytes of the module's memory, freed after.
  function withMemory(n, body) {
    var p = _malloc(n);
    if (!p) throw new Error('pomuron: not enough memory');
    try { return body(p); } finally { _free(p); }
  }
  function i32(p) { return HEAP32[p >> 2]; }
  function u32(p) { return HEAPU32[p >> 2]; }
  function message(status) { return UTF8ToString(_pomuron_status_message(status)); }
  function cString(text, p, capacity) {
    stringToUTF8(String(text), p, capacity);
    return p;
  }
  function result(status, why, fields) {
    var out = { status: status, message: status === 0 ? '' : (why || message(status)) };
    for (var k in fields) out[k] = fields[k];
    return out;
  }

  // Fills the struct at p from a settings object, its text at t (up to 1024 bytes).
  function putSettings(settings, p, t) {
    _pomuron_settings_init(p, SETTINGS_SIZE);
    var text = settings && settings.text !== undefined ? String(settings.text) : '';
    if (lengthBytesUTF8(text) >= 1024) text = text.slice(0, 400);  // far over the 80 bytes: still refused
    HEAPU32[(p + 4) >> 2] = cString(text, t, 1024);
    FIELDS.forEach(function (f) {
      if (settings && settings[f[0]] !== undefined) HEAP32[(p + f[1]) >> 2] = settings[f[0]] | 0;
    });
    if (settings && settings.seed !== undefined) HEAPU32[(p + 36) >> 2] = settings.seed >>> 0;
  }
  function getSettings(p) {
    var s = { text: UTF8ToString(u32(p + 4)) };
    FIELDS.forEach(function (f) { s[f[0]] = i32(p + f[1]); });
    s.seed = u32(p + 36);
    return s;
  }

  // The four curves of settings, or null when the text draws none.
  function curves(p) {
    return withMemory(4 * CURVE_POINTS * 8, function (c) {
      var n = CURVE_POINTS * 8;
      if (_pomuron_curves(p, c, c + n, c + 2 * n, c + 3 * n) !== 0) return null;
      var all = HEAPF64.slice(c >> 3, (c >> 3) + 4 * CURVE_POINTS);
      return { pitch: all.subarray(0, CURVE_POINTS), amplitude: all.subarray(CURVE_POINTS, 2 * CURVE_POINTS),
               waveform: all.subarray(2 * CURVE_POINTS, 3 * CURVE_POINTS), onset: all.subarray(3 * CURVE_POINTS) };
    });
  }

  // A rendered sound's image and samples, copied; the sound is freed.
  function takeSound(sound, m) {
    var wave = m, size = m + 4, count = m + 8, bits = m + 12, rate = m + 16, whole = m + 20;
    _pomuron_sound_wave(sound, wave, size);
    _pomuron_sound_samples(sound, 0, count, bits, rate);
    _pomuron_sound_read_whole(sound, whole);
    var bytes = HEAPU8.slice(u32(wave), u32(wave) + u32(size));
    _pomuron_sound_free(sound);
    var samples = i32(bits) === 16 ? new Int16Array(bytes.buffer, 44, u32(count)) : bytes.subarray(44);
    return { wave: bytes, samples: samples, bits: i32(bits), rate: i32(rate), readWhole: i32(whole) === 1 };
  }

  // Runs body with a text in the module's memory, whole however long it is.
  function withText(text, body) {
    var n = lengthBytesUTF8(String(text)) + 1;
    return withMemory(n, function (p) { return body(cString(text, p, n)); });
  }

  // A link's settings through pomuron_parse_link into the struct at p (its word at w).
  function parseInto(link, p, w, why) {
    _pomuron_settings_init(p, SETTINGS_SIZE);
    return withText(link, function (l) {
      return _pomuron_parse_link(l, p, w, WORD_CAPACITY, why, MESSAGE_CAPACITY);
    });
  }

  // render(settings | link[, { curves: false }]) → { wave, samples, bits, rate, readWhole, curves,
  // settings, status, message }; curves null when asked not to draw them.
  Module['render'] = function (what, options) {
    return withMemory(64 + 1024 + WORD_CAPACITY + MESSAGE_CAPACITY + 32, function (p) {
      var t = p + 64, w = t + 1024, why = w + WORD_CAPACITY, m = why + MESSAGE_CAPACITY;
      HEAPU8[why] = 0;
      var status, sound = m + 24;
      if (typeof what === 'string') {
        status = parseInto(what, p, w, why);
        if (status === 0) {
          status = withText(what, function (l) {
            return _pomuron_render_link(l, sound, why, MESSAGE_CAPACITY);
          });
        }
      } else {
        putSettings(what, p, t);
        status = _pomuron_render(p, sound);
      }
      if (status !== 0) return result(status, UTF8ToString(why), { wave: null, samples: null, curves: null });
      var out = takeSound(u32(sound), m);
      out.curves = options && options.curves === false ? null : curves(p);
      out.settings = getSettings(p);
      return result(0, '', out);
    });
  };

  // decode(text) → { codes: Int32Array, status, message }.
  Module['decode'] = function (text) {
    return withMemory(1024 + 8, function (t) {
      var count = t + 1024;
      var status = _pomuron_decode(cString(text, t, 1024), 0, 0, count);
      if (status !== 0) return result(status, '', { codes: null });
      var n = u32(count);
      return withMemory(n * 4, function (c) {
        _pomuron_decode(t, c, n, count);
        return result(0, '', { codes: HEAP32.slice(c >> 2, (c >> 2) + n) });
      });
    });
  };

  // link(settings) → { link, status, message }.
  Module['link'] = function (settings) {
    return withMemory(64 + 1024 + LINK_CAPACITY + 8, function (p) {
      var t = p + 64, l = t + 1024, length = l + LINK_CAPACITY;
      putSettings(settings, p, t);
      var status = _pomuron_link(p, l, LINK_CAPACITY, length);
      return result(status, '', { link: status === 0 ? UTF8ToString(l) : null });
    });
  };

  // parseLink(text) → { settings, status, message } (message names the link's bad part).
  Module['parseLink'] = function (link) {
    return withMemory(64 + WORD_CAPACITY + MESSAGE_CAPACITY, function (p) {
      var w = p + 64, why = w + WORD_CAPACITY;
      HEAPU8[why] = 0;
      var status = parseInto(link, p, w, why);
      return result(status, UTF8ToString(why), { settings: status === 0 ? getSettings(p) : null });
    });
  };

  // ideas(seed) → { suggest(), vary(settings), free() }: おまかせ and ゆらす, as the window's
  // generator seeded with the same number makes them, call for call.
  Module['ideas'] = function (seed) {
    var source = withMemory(4, function (q) {
      if (_pomuron_ideas_new(seed >>> 0, q) !== 0) throw new Error('pomuron: not enough memory');
      return u32(q);
    });
    function made(call) {
      return withMemory(64 + 1024 + WORD_CAPACITY, function (p) {
        var t = p + 64, w = t + 1024;
        var status = call(p, t, w);
        return result(status, '', { settings: status === 0 ? getSettings(p) : null });
      });
    }
    return {
      suggest: function () {
        return made(function (p, t, w) {
          _pomuron_settings_init(p, SETTINGS_SIZE);
          return _pomuron_suggest(source, p, w, WORD_CAPACITY);
        });
      },
      vary: function (settings) {
        return made(function (p, t, w) {
          putSettings(settings, p, t);
          return _pomuron_vary(source, p, p, w, WORD_CAPACITY);
        });
      },
      free: function () {
        if (source) _pomuron_ideas_free(source);
        source = 0;
      },
    };
  };

  // romaji(text, katakana) → { kana, place, status, message }: the window's romaji input; place is
  // the 1-based place of the first character not converted.
  Module['romaji'] = function (text, katakana) {
    return withMemory(1024 + WORD_CAPACITY * 4 + 8, function (t) {
      var k = t + 1024, place = k + WORD_CAPACITY * 4;
      HEAPU32[place >> 2] = 0;
      var status = _pomuron_romaji(cString(text, t, 1024), katakana ? 1 : 0, k, WORD_CAPACITY * 4, place);
      return result(status, '', { kana: status === 0 ? UTF8ToString(k) : null, place: u32(place) });
    });
  };

  Module['version'] = function () { return UTF8ToString(_pomuron_version_string()); };
})();
