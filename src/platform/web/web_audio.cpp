#include "platform/web/web_audio.h"

namespace hj {

void WebAudio::Queue(const Note&) {}

}  // namespace hj
