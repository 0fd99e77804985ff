// Whether this machine has an audio device, as the sound effects, the music and a
// movie's sound find out when they first ask for one. A machine without one is not
// a fault of the game: it plays silently, says so once on standard error, and
// nothing asks for a device again.
#pragma once

namespace host {

class AudioPresence {
 public:
  // Starts SDL's audio subsystem for one user (each successful start is ended with
  // SDL_QuitSubSystem by that user); false when the machine has no audio device.
  bool startSubsystem();
  // The subsystem started but no device would open: the machine has none for us.
  void noteNoDevice(const char* reason);
  bool absent() const { return absent_; }

 private:
  bool absent_ = false;
};

}  // namespace host
