// Frame animations: clips of sprites (or of any pose a function sets) played on one object.
//
// Index
//   AnimationEvent   a method called by name when the playback passes a time of the clip
//   AnimationClip    name, length, loop, sprite frames and/or a pose function, events
//   Animator         plays one clip at a time on its object; Play, current clip, speed
//
//   auto clip = std::make_shared<plat::AnimationClip>();
//   clip->name = "jueshaanim";
//   clip->length = 1.2f;
//   clip->sprites = {"Effect/jiangjun_0", "Effect/jiangjun_1", "Effect/jiangjun_2"};
//   animator->clips.push_back(clip);
//   ...
//   clip->AddEvent({clip->length, "OnAniEnd"});   // calls the method bound as "OnAniEnd"
//
// The animator moves on in its Update by the frame's scaled time. Sprite frames are spread
// evenly over the length and shown on the object's Image. Events fire once each time the
// playback passes their time (a looping clip fires them every loop; an event at the clip's
// length fires when a one-shot clip ends). When the animator is switched on it plays its
// default clip (the first one when none is named) from the start. Clips are shared by the
// copies of an object, events added to a clip too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace plat {

class Animator;

struct AnimationEvent {
  float time = 0;            // seconds from the clip's start
  std::string functionName;  // a method bound on a component of the animated object
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<std::string> sprites;                 // frames, evenly over the length
  std::function<void(Animator&, float time)> pose;  // called with the clip time each step
  std::vector<AnimationEvent> events;

  void AddEvent(AnimationEvent e) { events.push_back(std::move(e)); }
};

class Animator : public Component {
 public:
  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::string defaultClip;  // empty: the first clip
  float speed = 1;

  // Starts the named clip at a fraction of its length; unknown names log one line.
  void Play(const std::string& clipName, float normalizedTime = 0);
  void Stop();
  // The clip playing (or held at its end), or null.
  AnimationClip* currentClip() const { return current_.get(); }
  float time() const { return time_; }  // seconds into the clip, within one loop
  float normalizedTime() const;         // 0..1 within one loop (1 at the end of a one-shot)
  bool isPlaying() const { return playing_; }

  void OnEnable() override;
  void Update() override;

 private:
  void apply();
  void askForFrame();
  void fireEvents(float from, float to, bool includeStart);

  std::shared_ptr<AnimationClip> current_;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace plat
