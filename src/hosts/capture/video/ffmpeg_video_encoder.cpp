/*
 * Encodes a run's pictures, and its sound where the format has it, through FFmpeg into one
 * container file. Opening creates the file and the sound encoder; the video encoder and the header
 * wait for the first picture, whose row count may decide the size, so sound is refused before it.
 * Pictures are laid out as palette indices and converted where the codec needs it, while sound is
 * gathered into whole codec frames. Finishing drains both encoders, writes the trailer and closes
 * the file. One state object holds the library's objects, the first problem and the flag that
 * stops further work.
 */
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "hosts/capture/video_encoder.h"
#include "hosts/capture/video_picture.h"
#include "hosts/capture/yuv_picture.h"
#include "machine/display/screen_size.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace spin {
namespace {

// Names are looked up at run time, so an FFmpeg built without one of these encoders or muxers
// fails with a message when the file is opened.
struct Codecs {
  const char* muxer;
  const char* video;
  AVPixelFormat pixels;
  const char* audio;  // nullptr: no sound
  std::int64_t audioBitRate;
};

Codecs codecsOf(VideoFormat format) {
  switch (format) {
    case VideoFormat::kGif:
      return {"gif", "gif", AV_PIX_FMT_PAL8, nullptr, 0};
    case VideoFormat::kApng:
      return {"apng", "apng", AV_PIX_FMT_RGB24, nullptr, 0};
    case VideoFormat::kMp4:
      return {"mp4", "libx264", AV_PIX_FMT_YUV420P, "aac", 96000};
    case VideoFormat::kWebm:
      return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P, "libopus", 64000};
    case VideoFormat::kMkv:
      return {"matroska", "libvpx-vp9", AV_PIX_FMT_YUV420P, "libopus", 64000};
  }
  // Reached only by a value outside the cases above.
  return {"gif", "gif", AV_PIX_FMT_PAL8, nullptr, 0};
}

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct FfmpegState;

// The library's lines about our own contexts (their opaque is the state)
// become part of our message; none reach standard error unprefixed.
void keepLibraryLine(void* context, int level, const char* format, va_list arguments);

// The layout of a PAL8 palette entry, opaque alpha on top: r 0x55, g 0xFF, b 0x00 gives
// 0xFF55FF00.
std::uint32_t argb(const Rgb& colour) {
  return 0xFF000000u | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}

// Owns the library objects through raw pointers, except the two streams, which belong to format
// and go with it. Contexts keep this object's address in opaque, so it must not move while they
// live.
struct FfmpegState {
  ~FfmpegState() {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_frame_free(&pictureFrame);
    av_frame_free(&indexFrame);
    av_frame_free(&soundFrame);
    av_packet_free(&packet);
    swr_free(&toAudio);
    if (format != nullptr) {
      // Still open only when finish was not reached; avio_closep sets pb to null after closing.
      if (format->pb != nullptr) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Keeps the first problem, since later ones tend to follow from it. A code of 0 means there is
  // no library error to describe. It returns false so that callers can return the call itself.
  bool fail(std::string_view what, int code) {
    if (problem.empty()) {
      problem = std::string(what) + (code < 0 ? ": " + describe(code) : "") +
                (libraryLine.empty() ? "" : " (" + libraryLine + ")");
    }
    return false;
  }

  // Runs while the file is being opened, before any stream exists; start later copies the opened
  // encoder's parameters into the sound stream. format must already be allocated, because its
  // flags are read here.
  bool openSound(const Codecs& codecs) {
    const AVCodec* codec = avcodec_find_encoder_by_name(codecs.audio);
    if (codec == nullptr) return fail(std::string("no ") + codecs.audio + " encoder", 0);
    audio = avcodec_alloc_context3(codec);
    audio->opaque = this;
    audio->sample_rate = kVideoSoundRate;
    av_channel_layout_default(&audio->ch_layout, 1);
    // The first listed format is one the encoder accepts; toAudio converts the incoming 16-bit
    // samples to it.
    audio->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    audio->bit_rate = codecs.audioBitRate;
    audio->time_base = {1, kVideoSoundRate};
    audio->flags |= AV_CODEC_FLAG_BITEXACT;
    AVDictionary* options = nullptr;
    // The default search of the built-in AAC encoder costs more than the
    // whole picture; a melody of square waves needs none of it.
    if (std::string_view(codecs.audio) == "aac") av_dict_set(&options, "aac_coder", "fast", 0);
    // Must be set before avcodec_open2: such containers want the codec's setup data in their
    // header, not in the packets.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(audio, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return fail("cannot start the sound encoder", opened);

    soundFrame = av_frame_alloc();
    soundFrame->format = audio->sample_fmt;
    // A frame_size of 0 means the encoder takes any length, so 1024 is chosen. Otherwise frames
    // must have exactly the codec's size, which is why pending holds one frame's worth.
    soundFrame->nb_samples = audio->frame_size > 0 ? audio->frame_size : 1024;
    av_channel_layout_copy(&soundFrame->ch_layout, &audio->ch_layout);
    soundFrame->sample_rate = kVideoSoundRate;
    if (av_frame_get_buffer(soundFrame, 0) < 0) return fail("out of memory", 0);
    pending.assign(static_cast<std::size_t>(soundFrame->nb_samples), 0);

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    // Rate and channel count are the same on both sides, so only the sample format changes and a
    // full frame in gives a full frame out.
    if (swr_alloc_set_opts2(&toAudio, &audio->ch_layout, audio->sample_fmt, kVideoSoundRate, &mono,
                            AV_SAMPLE_FMT_S16, kVideoSoundRate, 0, nullptr) < 0 ||
        swr_init(toAudio) < 0) {
      return fail("cannot convert the sound", 0);
    }
    return true;
  }

  // The video stream once the first picture has fixed its size; then the
  // header.
  bool start(const VideoSettings& settings, int firstRows) {
    const Codecs codecs = codecsOf(settings.format);
    // Where pixels may be other than square, the picture keeps the rows of the first screen mode;
    // otherwise it gets kScreenHeight rows. Either way the size is fixed from here on.
    const int rows = videoHasPixelAspect(settings.format) ? firstRows : kScreenHeight;
    const int width = kScreenWidth * settings.scale;
    const int height = rows * settings.scale;
    const AVCodec* codec = avcodec_find_encoder_by_name(codecs.video);
    if (codec == nullptr) return fail(std::string("no ") + codecs.video + " encoder", 0);
    video = avcodec_alloc_context3(codec);
    video->opaque = this;
    video->width = width;
    video->height = height;
    video->pix_fmt = codecs.pixels;
    video->time_base = {1, settings.framesPerSecond};
    video->framerate = {settings.framesPerSecond, 1};
    // Every mode is shown at 4:3.
    av_reduce(&video->sample_aspect_ratio.num, &video->sample_aspect_ratio.den, rows, kScreenHeight,
              kScreenHeight);
    video->flags |= AV_CODEC_FLAG_BITEXACT;
    // One thread: the same bytes every time, and the show keeps the rest.
    video->thread_count = 1;
    if (codecs.pixels == AV_PIX_FMT_YUV420P) {
      // Players use these tags to turn the YUV back into RGB, so they must agree with what
      // indicesToYuv420 produces.
      video->colorspace = AVCOL_SPC_SMPTE170M;
      video->color_range = AVCOL_RANGE_MPEG;
    }
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (settings.format == VideoFormat::kMp4) {
      av_dict_set(&options, "preset", "veryfast", 0);
      av_dict_set(&options, "crf", "20", 0);
      // Half the time of the preset alone for a quarter more bytes: dots
      // that move gain little from a closer search.
      av_dict_set(&options, "x264-params", "subme=1:me=dia:trellis=0:partitions=none", 0);
    } else if (codecs.pixels == AV_PIX_FMT_YUV420P) {
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", "8", 0);
      // With libvpx, crf together with a bit rate of 0 selects constant quality; another b would
      // make it a rate limit.
      av_dict_set(&options, "crf", "30", 0);
      av_dict_set(&options, "b", "0", 0);
    }
    const int opened = avcodec_open2(video, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return fail("cannot start the video encoder", opened);
    videoStream = avformat_new_stream(format, nullptr);
    // Copied after avcodec_open2, which fills in the setup data that the header needs.
    avcodec_parameters_from_context(videoStream->codecpar, video);
    // Only a wish: avformat_write_header may choose another time base, so encode rescales each
    // packet to the stream's final one.
    videoStream->time_base = video->time_base;
    videoStream->sample_aspect_ratio = video->sample_aspect_ratio;
    videoStream->avg_frame_rate = video->framerate;
    if (audio != nullptr) {
      audioStream = avformat_new_stream(format, nullptr);
      avcodec_parameters_from_context(audioStream->codecpar, audio);
      audioStream->time_base = audio->time_base;
    }

    pictureFrame = frameOf(codecs.pixels, width, height);
    // GIF takes the indices themselves; the others are converted from them.
    if (codecs.pixels != AV_PIX_FMT_PAL8) indexFrame = frameOf(AV_PIX_FMT_PAL8, width, height);
    if (pictureFrame == nullptr || (codecs.pixels != AV_PIX_FMT_PAL8 && indexFrame == nullptr)) {
      return fail("out of memory", 0);
    }
    layout.emplace(width, height);

    AVDictionary* muxing = nullptr;
    // For both GIF and APNG, 0 means repeat without end.
    if (settings.format == VideoFormat::kGif) av_dict_set(&muxing, "loop", "0", 0);
    if (settings.format == VideoFormat::kApng) av_dict_set(&muxing, "plays", "0", 0);
    // Moves the index to the front of the file when the trailer is written, so playback can begin
    // before the whole file has arrived.
    if (settings.format == VideoFormat::kMp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    const int written = avformat_write_header(format, &muxing);
    av_dict_free(&muxing);
    if (written < 0) return fail("cannot write", written);
    // Set only once the header is written, as no packet may go out before it. Both streams have to
    // exist by then too.
    started = true;
    return true;
  }

  static AVFrame* frameOf(AVPixelFormat pixels, int width, int height) {
    AVFrame* frame = av_frame_alloc();
    if (frame == nullptr) return nullptr;
    frame->format = pixels;
    frame->width = width;
    frame->height = height;
    // av_frame_free also sets frame to null, so a failed buffer is returned as nullptr.
    if (av_frame_get_buffer(frame, 0) < 0) av_frame_free(&frame);
    return frame;
  }

  // Fills pictureFrame from the screen by way of palette indices. For PAL8 the indices are laid
  // straight into pictureFrame; otherwise they go to indexFrame and are converted from there.
  bool fillPicture(const ScreenPicture& picture) {
    // The encoder may still hold a reference to the last picture's buffer. This can replace the
    // buffer, so it must come before data pointers are read. indexFrame is not handed to the
    // encoder and needs no such step.
    if (av_frame_make_writable(pictureFrame) < 0) return fail("out of memory", 0);
    AVFrame* indices = indexFrame != nullptr ? indexFrame : pictureFrame;
    layout->lay(picture, indices->data[0], indices->linesize[0]);
    auto* palette = reinterpret_cast<std::uint32_t*>(indices->data[1]);
    // A PAL8 palette has 256 entries; those the picture does not use become opaque black rather
    // than left-over memory.
    std::fill_n(palette, 256, 0xFF000000u);
    for (std::size_t i = 0; i < picture.palette.size(); ++i) palette[i] = argb(picture.palette[i]);
    if (video->pix_fmt == AV_PIX_FMT_YUV420P) {
      indicesToYuv420(picture.palette, {indices->data[0], indices->linesize[0]}, video->width,
                      video->height,
                      {{pictureFrame->data[0], pictureFrame->linesize[0]},
                       {pictureFrame->data[1], pictureFrame->linesize[1]},
                       {pictureFrame->data[2], pictureFrame->linesize[2]}});
    } else if (video->pix_fmt == AV_PIX_FMT_RGB24) {
      for (int y = 0; y < video->height; ++y) {
        // Rows are stepped by linesize, which may exceed the visible width because of alignment
        // padding.
        const std::uint8_t* from = indices->data[0] + y * indices->linesize[0];
        std::uint8_t* to = pictureFrame->data[0] + y * pictureFrame->linesize[0];
        for (int x = 0; x < video->width; ++x) {
          const Rgb& colour = picture.palette[from[x] & 15];
          to[3 * x] = colour.r;
          to[3 * x + 1] = colour.g;
          to[3 * x + 2] = colour.b;
        }
      }
    }
    return true;
  }

  // Hands the frame (nullptr: the end) to the encoder and writes what
  // comes out.
  bool encode(AVCodecContext* context, AVStream* stream, AVFrame* frame) {
    if (const int code = avcodec_send_frame(context, frame); code < 0) {
      return fail("cannot encode", code);
    }
    // One frame may yield no packet or several. Draining until the encoder asks for more input
    // leaves room for the next avcodec_send_frame. EAGAIN ends an ordinary call, EOF the final one
    // with a null frame.
    while (true) {
      const int code = avcodec_receive_packet(context, packet);
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) return fail("cannot encode", code);
      // From the encoder's units to the stream's: at 30 frames per second and a stream counting
      // milliseconds, frame 3 becomes 100.
      av_packet_rescale_ts(packet, context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Orders the packets of both streams by time and takes over the packet's data, leaving
      // packet blank for the next round.
      if (const int written = av_interleaved_write_frame(format, packet); written < 0) {
        return fail("cannot write", written);
      }
    }
  }

  // Converts and encodes all of pending, so the caller must have filled it or padded it with
  // silence.
  bool sendPendingSound() {
    if (av_frame_make_writable(soundFrame) < 0) return fail("out of memory", 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(pending.data());
    if (swr_convert(toAudio, soundFrame->data, soundFrame->nb_samples, &in,
                    soundFrame->nb_samples) < 0) {
      return fail("cannot convert the sound", 0);
    }
    // The time base is one sample, so the stamp is the count of samples sent before: with 1024 to
    // a frame, 0, 1024, 2048.
    soundFrame->pts = soundPts;
    soundPts += soundFrame->nb_samples;
    pendingCount = 0;
    return encode(audio, audioStream, soundFrame);
  }

  std::string target;
  std::string problem;
  std::string libraryLine;  // the library's last complaint about our contexts
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* pictureFrame = nullptr;  // what the video encoder takes
  AVFrame* indexFrame = nullptr;    // the laid-out indices, when converted
  AVFrame* soundFrame = nullptr;
  AVPacket* packet = nullptr;
  SwrContext* toAudio = nullptr;
  std::optional<PictureLayout> layout;
  std::vector<std::int16_t> pending;  // one sound frame's samples
  // Samples waiting in pending; between successful calls of addSound it is below pending.size().
  int pendingCount = 0;
  std::int64_t soundPts = 0;
  // Starts at -1 so that frame 0 is accepted.
  std::int64_t lastFrame = -1;
  bool started = false;
  // Once set it stays set: later pictures and sound are refused, and finish reports the first
  // problem.
  bool failed = false;
};

void keepLibraryLine(void* context, int level, const char* format, va_list arguments) {
  // Lower levels are more severe, so this drops warnings and chatter.
  if (level > AV_LOG_ERROR || context == nullptr) return;
  // By FFmpeg's convention a logging context begins with a pointer to its AVClass. The class has
  // to be compared before the cast, as opaque sits at a different place in each type.
  const AVClass* kind = *static_cast<const AVClass* const*>(context);
  void* owner = nullptr;
  if (kind == avformat_get_class()) owner = static_cast<AVFormatContext*>(context)->opaque;
  if (kind == avcodec_get_class()) owner = static_cast<AVCodecContext*>(context)->opaque;
  if (owner == nullptr) return;
  char line[256];
  // Cut to 255 characters when longer.
  std::vsnprintf(line, sizeof line, format, arguments);
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  static_cast<FfmpegState*>(owner)->libraryLine = text;
}

// The encoder behind VideoEncoder, in the module that is loaded only when a
// run records video.
class FfmpegVideoEncoder final : public VideoEncoder {
 public:
  explicit FfmpegVideoEncoder(VideoSettings settings) : settings_(std::move(settings)) {}
  bool open(const std::string& writePath, std::string& error);
  bool addPicture(const ScreenPicture& picture, std::int64_t frame) override;
  bool addSound(const std::int16_t* samples, int count) override;
  bool finish(std::string& error) override;

 private:
  VideoSettings settings_;
  // On the heap, so the address stored in the contexts' opaque stays valid.
  std::unique_ptr<FfmpegState> impl_ = std::make_unique<FfmpegState>();
};

// Creates the file and checks what can be checked without a picture. On failure error is set, and
// what was already made is released when the encoder is destroyed.
bool FfmpegVideoEncoder::open(const std::string& writePath, std::string& error) {
  FfmpegState& out = *impl_;
  const auto cannot = [&](const std::string& why) {
    error = "SPIN_VIDEO: cannot write \"" + settings_.path + "\"" + (why.empty() ? "" : ": " + why);
    return false;
  };
  av_log_set_level(AV_LOG_ERROR);
  // The callback serves the whole process, so it finds the recording a line belongs to through
  // opaque.
  av_log_set_callback(keepLibraryLine);
  out.target = settings_.path;
  const Codecs codecs = codecsOf(settings_.format);
  if (avformat_alloc_output_context2(&out.format, nullptr, codecs.muxer, writePath.c_str()) < 0) {
    return cannot("no " + std::string(codecs.muxer) + " writer");
  }
  out.format->flags |= AVFMT_FLAG_BITEXACT;
  out.format->opaque = &out;
  if (const int code = avio_open(&out.format->pb, writePath.c_str(), AVIO_FLAG_WRITE); code < 0) {
    return cannot(describe(code));
  }
  out.packet = av_packet_alloc();
  // The encoder is not started until the first picture, but looking it up here reports a missing
  // one at once rather than in the middle of a run.
  if (avcodec_find_encoder_by_name(codecs.video) == nullptr) {
    return cannot("no " + std::string(codecs.video) + " encoder");
  }
  if (codecs.audio != nullptr && !out.openSound(codecs)) return cannot(out.problem);
  return true;
}

bool FfmpegVideoEncoder::addPicture(const ScreenPicture& picture, std::int64_t frame) {
  FfmpegState& out = *impl_;
  // Time stamps must rise, so a repeated or earlier frame number is skipped and counts as success.
  // Gaps are allowed: frame 3 after frame 0 leaves the first picture standing for three frame
  // times.
  if (out.failed || frame <= out.lastFrame) return !out.failed;
  // The comma expression marks the recording as failed and returns false, so a half-built start is
  // not tried again.
  if (!out.started && !out.start(settings_, picture.height)) return out.failed = true, false;
  if (!out.fillPicture(picture)) return out.failed = true, false;
  out.pictureFrame->pts = frame;
  out.lastFrame = frame;
  if (!out.encode(out.video, out.videoStream, out.pictureFrame)) return out.failed = true, false;
  return true;
}

bool FfmpegVideoEncoder::addSound(const std::int16_t* samples, int count) {
  FfmpegState& out = *impl_;
  // Without a sound encoder the samples are dropped and the call succeeds.
  if (out.audio == nullptr || out.failed) return !out.failed;
  if (!out.started) return out.fail("sound before the first picture", 0), out.failed = true, false;
  while (count > 0) {
    // Input of any size is cut to codec frames: with 1000 of 1024 samples waiting, 100 new ones
    // give 24 to complete and send the frame, and 76 begin the next.
    const int room = static_cast<int>(out.pending.size()) - out.pendingCount;
    const int take = std::min(room, count);
    std::copy_n(samples, take, out.pending.begin() + out.pendingCount);
    out.pendingCount += take;
    samples += take;
    count -= take;
    if (out.pendingCount == static_cast<int>(out.pending.size()) && !out.sendPendingSound()) {
      return out.failed = true, false;
    }
  }
  return true;
}

// The order matters: the last partial sound frame, the rest of each encoder, the trailer, then the
// close. After a failure the encoding steps are skipped, but the file is still closed.
bool FfmpegVideoEncoder::finish(std::string& error) {
  FfmpegState& out = *impl_;
  bool ok = !out.failed && out.started;
  if (!out.started) out.fail("no picture was recorded", 0);
  if (ok && out.audio != nullptr) {
    if (out.pendingCount > 0) {
      // The sound is padded with silence to a whole frame, so it can run past the end by less than
      // one frame.
      std::fill(out.pending.begin() + out.pendingCount, out.pending.end(), 0);
      ok = out.sendPendingSound();
    }
    // A null frame tells the encoder to give out what it still holds back.
    ok = ok && out.encode(out.audio, out.audioStream, nullptr);
  }
  ok = ok && out.encode(out.video, out.videoStream, nullptr);
  if (ok) {
    if (const int code = av_write_trailer(out.format); code < 0)
      ok = out.fail("cannot write", code);
  }
  // Buffered bytes are written out at the close, so a write error can first appear here; an
  // earlier problem keeps its message.
  if (out.format->pb != nullptr && avio_closep(&out.format->pb) < 0) {
    ok = ok && out.fail("cannot write", 0);
  }
  out.failed = !ok;
  // Each step that can clear ok has gone through fail, so problem holds a reason.
  if (!ok) error = "SPIN_VIDEO: cannot write \"" + out.target + "\": " + out.problem;
  return ok;
}

}  // namespace
}  // namespace spin

// What the loader looks up in this module.
extern "C" spin::VideoEncoder* spinOpenVideoEncoder(const spin::VideoSettings& settings,
                                                    const std::string& writePath,
                                                    std::string& error) {
  // On success the caller owns the encoder. On failure the unique_ptr destroys it, which closes
  // the file, and error holds the message.
  auto encoder = std::make_unique<spin::FfmpegVideoEncoder>(settings);
  return encoder->open(writePath, error) ? encoder.release() : nullptr;
}
