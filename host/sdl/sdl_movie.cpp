/*
 * Plays a movie file by keeping one decoded frame waiting until the clock reaches its time.
 * Opening leaves the first frame in `next`; playing ties movie time to the caller's clock through
 * `startMs`; advancing moves due frames from `next` to `shown`, converts the last one into
 * `picture`, and drawing copies that into a texture. Sound has no reader of its own: the search
 * for the next video frame passes the audio packets it meets to the SDL device. Movie times are in
 * seconds, clock times in milliseconds.
 */
#include "host/sdl/sdl_movie.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/common/ffmpeg_ptrs.h"
#include "host/sdl/audio_presence.h"

namespace host {
namespace {

// Larger pictures are not movies of this game; a header that claims one is broken.
constexpr int kLargestSide = 4096;
// When a stream tells no frame rate.
constexpr double kFallbackFrameSeconds = 1.0 / 15;

// avformat_close_input wants the address of a pointer, which it sets to null; here that is the
// deleter's own parameter.
struct FormatDeleter {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct ScalerDeleter {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatDeleter>;
using ffmpeg::CodecPtr;
using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

std::string ffmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void reportMovieError(const std::filesystem::path& file, const char* what, int code) {
  SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "%s: %s: %s", file.filename().c_str(), what,
              ffmpegError(code).c_str());
}

// Null when no decoder exists or it will not start. The stream's parameters must be copied in
// before avcodec_open2, because the decoder takes the picture size and setup data from them.
CodecPtr openDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  CodecPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0 ||
      avcodec_open2(context.get(), codec, nullptr) < 0) {
    return nullptr;
  }
  return context;
}

// The SDL sample format of a decoder's samples (planar ones are interleaved on the
// way); 0 for a format SDL does not take.
SDL_AudioFormat sdlFormatOf(AVSampleFormat format) {
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      return AUDIO_U8;
    case AV_SAMPLE_FMT_S16:
      return AUDIO_S16SYS;
    case AV_SAMPLE_FMT_S32:
      return AUDIO_S32SYS;
    case AV_SAMPLE_FMT_FLT:
      return AUDIO_F32SYS;
    // Such as 64-bit samples. openAudio takes the 0 as a reason to go on without sound.
    default:
      return 0;
  }
}

}  // namespace

struct SdlMovie::Impl {
  // The device id and the subsystem flag are plain values that no member destructor would release,
  // so close() has to run here.
  ~Impl() { close(); }

  std::filesystem::path file;
  FormatPtr format;
  CodecPtr video;
  CodecPtr audio;
  int videoStream = -1;
  int audioStream = -1;
  PacketPtr packet;
  FramePtr next;   // the next frame to show, decoded and waiting for its time
  FramePtr shown;  // the frame now shown (kept until it is converted)
  FramePtr sound;  // decoded audio
  ScalerPtr scaler;
  int w = 0, h = 0;
  double frameSeconds = kFallbackFrameSeconds;
  double nextTime = 0;  // movie time of `next`
  bool nextValid = false;
  double shownUntil = 0;  // movie time at which the shown frame's time is over
  // The file has no more packets and the video decoder has been told to drain.
  bool inputEnded = false;

  // w * h pixels, 32 bits each, row after row without padding.
  std::vector<uint32_t> picture;
  bool pictureStale = true;  // the texture does not show `picture` yet
  TexturePtr texture;
  int x = 0, y = 0;
  bool visible = false;

  bool playing = false;
  uint64_t startMs = 0;  // clock at which movie time 0 was
  double position = 0;   // movie time where it stands while not playing

  AudioPresence ownPresence;
  // Not owned: a presence handed in from outside has to outlive the movie's use of it.
  AudioPresence* presence = &ownPresence;
  SDL_AudioDeviceID audioDevice = 0;
  bool audioStarted = false;  // SDL's audio subsystem is ours to end
  // Scratch space for queueAudio, kept between calls so that its memory is reused.
  std::vector<uint8_t> interleaved;

  bool openFile();
  void close();
  void openAudio();
  bool decodeVideoFrame();
  void queueAudio(const AVPacket* pkt);
  void convertShown();
  double timeOf(const AVFrame* frame) const;
  bool seekToStart();
};

bool SdlMovie::Impl::openFile() {
  AVFormatContext* raw = nullptr;
  int code = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);
  if (code < 0) {
    reportMovieError(file, "cannot open", code);
    return false;
  }
  // Owned from here on, so the later failures can simply return and leave the freeing to close().
  format.reset(raw);
  if ((code = avformat_find_stream_info(format.get(), nullptr)) < 0) {
    reportMovieError(file, "cannot read the streams", code);
    return false;
  }
  videoStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoStream < 0) {
    reportMovieError(file, "no picture", videoStream);
    return false;
  }
  const AVStream* stream = format->streams[videoStream];
  video = openDecoder(stream);
  if (!video) {
    SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "%s: no decoder for the picture", file.filename().c_str());
    return false;
  }
  w = video->width;
  h = video->height;
  // Checked before the sizes are used for the pixel buffer and the strides below.
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) {
    SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "%s: a picture of %d x %d", file.filename().c_str(), w, h);
    return false;
  }
  const AVRational rate =
      stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  // The duration of a frame is the inverse of its rate: 15/1 frames a second becomes 1/15, about
  // 0.067 s.
  if (rate.num > 0 && rate.den > 0) frameSeconds = av_q2d(av_inv_q(rate));

  packet.reset(av_packet_alloc());
  next.reset(av_frame_alloc());
  shown.reset(av_frame_alloc());
  sound.reset(av_frame_alloc());
  if (!packet || !next || !shown || !sound) return false;
  openAudio();
  // Opaque black until the first frame is converted.
  picture.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
  pictureStale = true;
  return true;
}

void SdlMovie::Impl::openAudio() {
  // Looks for the sound that belongs with the chosen video stream. A negative result matches no
  // packet's stream index, so the sound is then passed over while reading.
  audioStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
  if (audioStream < 0) return;
  audio = openDecoder(format->streams[audioStream]);
  // A movie whose sound cannot be played is still shown, silently.
  const SDL_AudioFormat sampleFormat = audio ? sdlFormatOf(audio->sample_fmt) : 0;
  const int channels = audio ? audio->ch_layout.nb_channels : 0;
  if (sampleFormat == 0 || channels < 1 || channels > 8 || audio->sample_rate < 1) {
    audio.reset();
    audioStream = -1;
    return;
  }
  if (!presence->startSubsystem()) {
    audio.reset();
    audioStream = -1;
    return;
  }
  // Set before the device is opened, so that close() gives the subsystem back even when no device
  // can be had.
  audioStarted = true;
  SDL_AudioSpec want = {};
  want.freq = audio->sample_rate;
  want.format = sampleFormat;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 2048;
  // No changes allowed: SDL converts to what the hardware takes.
  audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  // SDL opens a device paused: sound queued while the first frame is being decoded waits there
  // until play().
  if (audioDevice == 0) {
    presence->noteNoDevice(SDL_GetError());
    audio.reset();
    audioStream = -1;
  }
}

void SdlMovie::Impl::close() {
  // The device goes before the subsystem it belongs to. Place, visibility and file name are left
  // as they are.
  if (audioDevice != 0) SDL_CloseAudioDevice(audioDevice);
  audioDevice = 0;
  if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted = false;
  texture.reset();
  scaler.reset();
  sound.reset();
  shown.reset();
  next.reset();
  packet.reset();
  audio.reset();
  video.reset();
  format.reset();
  videoStream = audioStream = -1;
  w = h = 0;
  nextValid = inputEnded = playing = false;
  position = shownUntil = 0;
  picture.clear();
}

// Movie time counts from the stream's own start: with a time base of 1/15, a start of 2 and a
// stamp of 5, the result is 3/15 = 0.2 s. A frame without a stamp follows directly on the shown
// one, so `shownUntil` must be up to date before this is called.
double SdlMovie::Impl::timeOf(const AVFrame* frame) const {
  const AVStream* stream = format->streams[videoStream];
  int64_t stamp = frame->best_effort_timestamp;
  if (stamp == AV_NOPTS_VALUE) return shownUntil;
  if (stream->start_time != AV_NOPTS_VALUE) stamp -= stream->start_time;
  return std::max(0.0, static_cast<double>(stamp) * av_q2d(stream->time_base));
}

// Reads packets until the decoder gives the next picture, passing the sound met on
// the way to the audio device. False at the end of the movie; a packet the decoder
// refuses is skipped, so a damaged stretch shows as a pause, not as the end.
bool SdlMovie::Impl::decodeVideoFrame() {
  for (;;) {
    // The decoder is asked before more is read, since one packet may yield several frames and some
    // frames need several packets.
    const int got = avcodec_receive_frame(video.get(), next.get());
    if (got == 0) return true;
    if (got != AVERROR(EAGAIN)) return false;  // drained, or the decoder gave up
    const int read = av_read_frame(format.get(), packet.get());
    if (read < 0) {
      // The first failed read starts the draining; a second one means that nothing is left to
      // come.
      if (inputEnded) return false;
      inputEnded = true;
      avcodec_send_packet(video.get(), nullptr);  // let out the frames held back
      continue;
    }
    if (packet->stream_index == videoStream) {
      avcodec_send_packet(video.get(), packet.get());
    } else if (packet->stream_index == audioStream) {
      queueAudio(packet.get());
    }
    // av_read_frame hands over a reference each time, so packets of unused streams must be
    // released too.
    av_packet_unref(packet.get());
  }
}

void SdlMovie::Impl::queueAudio(const AVPacket* pkt) {
  if (avcodec_send_packet(audio.get(), pkt) < 0) return;
  while (avcodec_receive_frame(audio.get(), sound.get()) == 0) {
    const auto sampleFormat = static_cast<AVSampleFormat>(sound->format);
    const int channels = sound->ch_layout.nb_channels;
    const int bytes = av_get_bytes_per_sample(sampleFormat);
    if (channels != audio->ch_layout.nb_channels || bytes <= 0 ||
        sdlFormatOf(sampleFormat) != sdlFormatOf(audio->sample_fmt)) {
      continue;  // a change of format in mid-stream: not what the device was opened for
    }
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bytes);
    const size_t total = frameBytes * static_cast<size_t>(sound->nb_samples);
    if (!av_sample_fmt_is_planar(sampleFormat)) {
      // Packed samples lie in one plane and can go out as they are.
      SDL_QueueAudio(audioDevice, sound->extended_data[0], static_cast<Uint32>(total));
      continue;
    }
    interleaved.resize(total);
    for (int i = 0; i < sound->nb_samples; ++i) {
      for (int c = 0; c < channels; ++c) {
        // Sample i of channel c moves from its plane to its place in the mix. With 16-bit stereo,
        // bytes is 2 and frameBytes 4, so sample 3 of channel 1 goes from byte 6 of plane 1 to
        // byte 14.
        std::memcpy(
            &interleaved[static_cast<size_t>(i) * frameBytes + static_cast<size_t>(c * bytes)],
            sound->extended_data[c] + static_cast<size_t>(i) * static_cast<size_t>(bytes),
            static_cast<size_t>(bytes));
      }
    }
    // SDL copies the data into its queue, so the buffer is free for the next frame.
    SDL_QueueAudio(audioDevice, interleaved.data(), static_cast<Uint32>(total));
  }
}

void SdlMovie::Impl::convertShown() {
  if (shown->width < 1 || shown->height < 1) return;
  // The scaler is released first because sws_getCachedContext may free the old context and return
  // another. The output is w x h whatever the frame's size, so a change of size in mid-stream
  // still fits `picture`.
  scaler.reset(sws_getCachedContext(scaler.release(), shown->width, shown->height,
                                    static_cast<AVPixelFormat>(shown->format), w, h,
                                    AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr));
  if (!scaler) return;
  uint8_t* target[4] = {reinterpret_cast<uint8_t*>(picture.data()), nullptr, nullptr, nullptr};
  int targetStride[4] = {w * 4, 0, 0, 0};
  sws_scale(scaler.get(), shown->data, shown->linesize, 0, shown->height, target, targetStride);
  pictureStale = true;
}

bool SdlMovie::Impl::seekToStart() {
  const AVStream* stream = format->streams[videoStream];
  const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  if (av_seek_frame(format.get(), videoStream, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Without the flush the decoders would go on with data from before the seek, and a drained video
  // decoder would take no new packets.
  avcodec_flush_buffers(video.get());
  if (audio) avcodec_flush_buffers(audio.get());
  inputEnded = false;
  return true;
}

// --- SdlMovie -----------------------------------------------------------------------------

SdlMovie::SdlMovie(AudioPresence* presence) : impl_(std::make_unique<Impl>()) {
  // Without a presence from the caller, the movie keeps its own.
  if (presence != nullptr) impl_->presence = presence;
  // Damaged files are expected and handled; FFmpeg's own chatter about them is not
  // wanted on the terminal.
  av_log_set_level(AV_LOG_FATAL);
}

SdlMovie::~SdlMovie() = default;

bool SdlMovie::open(const std::filesystem::path& file) {
  Impl& m = *impl_;
  m.close();
  m.file = file;
  // The order matters: decoding needs the streams and buffers that openFile sets up, and is not
  // tried when that fails.
  if (!m.openFile() || !(m.nextValid = m.decodeVideoFrame())) {
    if (m.format && !m.nextValid) {
      SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "%s: no picture can be decoded", file.filename().c_str());
    }
    m.close();
    return false;
  }
  m.nextTime = m.timeOf(m.next.get());
  return true;
}

void SdlMovie::close() { impl_->close(); }
bool SdlMovie::isOpen() const { return impl_->format != nullptr; }
int SdlMovie::width() const { return impl_->w; }
int SdlMovie::height() const { return impl_->h; }
bool SdlMovie::visible() const { return isOpen() && impl_->visible; }

void SdlMovie::place(int x, int y, bool visible) {
  impl_->x = x;
  impl_->y = y;
  impl_->visible = visible;
}

void SdlMovie::rewind() {
  Impl& m = *impl_;
  if (!isOpen()) return;
  // Old sound must go before the decoding below, which already queues sound from the start of the
  // movie.
  if (m.audioDevice != 0) SDL_ClearQueuedAudio(m.audioDevice);
  if (!m.seekToStart()) {
    // A file that cannot seek is read again from its start.
    const auto file = m.file;
    // open() closes the movie first, which clears `playing`, and brings a new device that is
    // paused; both are put right below.
    const int x = m.x, y = m.y;
    const bool shown = m.visible, wasPlaying = m.playing;
    if (!open(file)) return;
    place(x, y, shown);
    m.playing = wasPlaying;
    if (wasPlaying && m.audioDevice != 0) SDL_PauseAudioDevice(m.audioDevice, 0);
  } else {
    m.nextValid = m.decodeVideoFrame();
    if (m.nextValid) m.nextTime = m.timeOf(m.next.get());
  }
  m.position = 0;
  m.shownUntil = 0;
  m.startMs = SDL_GetTicks64();
}

bool SdlMovie::play(uint64_t nowMs) {
  Impl& m = *impl_;
  if (!isOpen()) return false;
  if (!m.playing) {
    m.playing = true;
    // Shifts the clock so that movie time goes on from `position`: at 2.5 s and a clock of 10000,
    // startMs becomes 7500. A movie already playing keeps its clock.
    m.startMs = nowMs - static_cast<uint64_t>(m.position * 1000);
  }
  if (m.audioDevice != 0) SDL_PauseAudioDevice(m.audioDevice, 0);
  return true;
}

bool SdlMovie::advance(uint64_t nowMs, bool& changed) {
  Impl& m = *impl_;
  changed = false;
  if (!isOpen() || !m.playing) return false;
  // The subtraction is unsigned, so nowMs must not lie before startMs and must come from the clock
  // rewind() reads, SDL_GetTicks64.
  const double now = static_cast<double>(nowMs - m.startMs) / 1000.0;
  // Every frame that is due is decoded, but only the last of them is converted.
  bool newFrame = false;
  // With frames at 0, 0.067, 0.133 and 0.2 s and now at 0.15, three are passed, the third is
  // converted and the fourth stays in `next`.
  while (m.nextValid && m.nextTime <= now) {
    av_frame_unref(m.shown.get());
    av_frame_move_ref(m.shown.get(), m.next.get());
    // Set before the next decode, because timeOf falls back on it for a frame without a stamp.
    m.shownUntil = m.nextTime + m.frameSeconds;
    newFrame = true;
    m.nextValid = m.decodeVideoFrame();
    if (m.nextValid) m.nextTime = m.timeOf(m.next.get());
  }
  if (newFrame) {
    m.convertShown();
    changed = true;
  }
  const bool soundLeft = m.audioDevice != 0 && SDL_GetQueuedAudioSize(m.audioDevice) > 0;
  // The end needs all three: no frame waiting, the last one shown for its full time, and the sound
  // queue empty.
  if (!m.nextValid && now >= m.shownUntil && !soundLeft) {
    m.playing = false;
    m.position = now;
    if (m.audioDevice != 0) SDL_PauseAudioDevice(m.audioDevice, 1);
    return false;
  }
  return true;
}

uint64_t SdlMovie::nextFrameMs(uint64_t nowMs) const {
  const Impl& m = *impl_;
  if (!isOpen() || !m.playing) return UINT64_MAX;
  const double due = m.nextValid ? m.nextTime : m.shownUntil;
  // Rounded up so that the frame is really due when the caller wakes: 1/15 s gives 67 ms, while at
  // 66 ms advance would still find nothing to do.
  const uint64_t at = m.startMs + static_cast<uint64_t>(std::ceil(std::max(due, 0.0) * 1000));
  if (!m.nextValid && at <= nowMs) return UINT64_MAX;
  return at;
}

void SdlMovie::draw(SDL_Renderer* renderer) {
  Impl& m = *impl_;
  if (!isOpen() || !m.visible || !renderer) return;
  // Made on first use and then kept, so it belongs to this renderer until dropTexture() is called.
  if (!m.texture) {
    m.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, m.w, m.h));
    if (!m.texture) {
      SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "cannot make the movie's texture: %s", SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(m.texture.get(), SDL_BLENDMODE_NONE);
    // A new texture has no defined content, so the picture must be uploaded even if an earlier
    // texture already had it.
    m.pictureStale = true;
  }
  if (m.pictureStale) {
    SDL_UpdateTexture(m.texture.get(), nullptr, m.picture.data(), m.w * 4);
    m.pictureStale = false;
  }
  const SDL_Rect place = {m.x, m.y, m.w, m.h};
  SDL_RenderCopy(renderer, m.texture.get(), nullptr, &place);
}

// `picture` stays, so the next draw can build a new texture without decoding anything.
void SdlMovie::dropTexture() { impl_->texture.reset(); }

}  // namespace host
