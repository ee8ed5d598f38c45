/*
 * Supplies the help texts for the knobs of each model and writes them into its catalogue entry.
 * Wording that several models share is held once as a named string which the table rows point to,
 * so one edit reaches every model using it. The filling function searches the table for the
 * entry's id, hands over the three texts of that row and stops. The id is all it reads from the
 * entry, so it must be set before the call. Ranges and figures are plain words in the texts:
 * nothing here ties them to the pedals' processing, so a changed range needs its text changed too.
 */
#include "PedalFamilies.h"

namespace trov::families
{
namespace
{
// The help texts of a model's first knob, second knob and (EQ models only, which take
// the slot's Level knob as their High band) third knob. Each begins with the knob's
// label and ": ".
struct KnobHelpText
{
    // Compared with PedalInfo::id, and must be unique because the search stops at the first match.
    // Rows need no numeric order: 4 comes before 2, and 3 and 10 close the table.
    int id;
    // Text for the slot's drive control, whatever the model calls it: the label at the start may
    // be Drive, Rate, Note, Pedal, Width or another word.
    const char* drive;
    // Text for the slot's character control, again starting with the model's own label, such as
    // Slew, Tone, Depth or Release.
    const char* character;
    // Null for every model except the four equalisers 11, 51, 52 and 53, whose Level knob works as
    // a High band. Code that reads the filled entry has to expect a missing text here.
    const char* level;
};

// Texts shared by several models.
constexpr const char* tweedTone = "Tone: the top, cut or boosted";
// Used by Zero, Phaser, Phase 8 and Reso. It names no speed range, so it stays true for all four;
// a model that should quote its range needs a text of its own, as Flanger and Metal have.
constexpr const char* zeroRate = "Rate: how fast it sweeps";
// Second knob of the four wah models 62 to 65. The control works both ways from its middle, so 50
// % means off, not half strength. It mentions the Pedal knob by name, which is the label their
// first texts use.
constexpr const char* wahEnv = "Env: the envelope follower. In the middle it is off and the Pedal knob alone moves the wah. To the right, playing harder opens it from where the pedal is; to the left, playing harder closes it";
// Used by Resonator, Hollow and Bell; Chord has its own version because a scale can move its note.
// C1 to C6 is 60 semitones, so the middle is 30 above C1: two octaves reach C3 and six more
// semitones F#3. One semitone is about 1.7 % of the knob.
constexpr const char* resonatorNote = "Note: the note it rings at, in semitones from C1 (0 %) to C6 (100 %); the middle is F#3";
// First knob of Comp, Squash, Glue and Opto. Ratio and attack differ between them and therefore
// stand in each model's Release text, which keeps this one valid for all four.
constexpr const char* compAmount = "Amount: how much is compressed. The threshold comes down to -36 dB and the level is made up as it does";
// First knob of Limiter, Maximize, Clipper and Vintage. The ceiling and the 24 dB are quoted for
// all of them, so giving one model other figures means giving it a separate text.
constexpr const char* limiterGain = "Gain: how hard the sound is pushed into the ceiling (-1 dB), up to 24 dB";
// Second knob of all four reverbs, 54 to 57, not of Room alone.
constexpr const char* roomTone = "Tone: from dark to bright";
// First knob of the free-running delays 58 to 61; the tempo-synced ones use syncDelayTime. The
// closing remark on Mix is repeated in both texts, because either kind puts out echoes without the
// dry sound.
constexpr const char* delayTime = "Time: from 30 ms to one second. Turning it bends the pitch of what is still echoing, as on a tape echo. The pedal puts out the echoes alone: Mix sets how much";
// Shared by Delay and its synced twin Sync Delay. Each feedback text serves such a pair, since the
// two differ in how the time is set and not in how the repeats are described.
constexpr const char* delayFeedback = "Feedback: how many repeats. Clean: every repeat is the same as the last, only quieter";
// First knob of the synced delays 66 to 69. The range and the T and D endings follow the labels in
// tempoDivisions, so a change to that table needs this text changed as well. The halving rule in
// numbers: 1/2 lasts two beats, which is 2 s at 60 bpm and fits, but 2.4 s at 50 bpm, which
// becomes 1.2 s.
constexpr const char* syncDelayTime = "Time: a note length at the tempo of your project, from 1/32 to 1/2, with triplets (T) and dotted notes (D). Type it if you like: 1/8D. At very slow tempos a length that does not fit in two seconds is halved. The pedal puts out the echoes alone: Mix sets how much";
// Shared by Tape Echo and Sync Tape.
constexpr const char* tapeEchoFeedback = "Feedback: how many repeats. Each repeat is duller, thinner and a little more saturated, and the tape wanders";
// Shared by Ping Pong and Sync Ping.
constexpr const char* pingPongFeedback = "Feedback: how many repeats. They go from left to right and back";
// Shared by Dub Echo and Sync Dub. The 85 % is a knob position, and the text promises growth past
// it, so it depends on how these two models scale their feedback.
constexpr const char* dubEchoFeedback = "Feedback: how many repeats. Dark and gritty, and past about 85 % the repeats grow instead of dying: it feeds on itself, and never runs away";

// One row for each id listed in PedalFamilies.h, with the model's name as a comment beside it. A
// new model needs a row here too: without one nothing fails, its entry simply gets no texts from
// this table. The strings are literals or constants that point to literals, so they last for the
// whole run and nobody has to free them.
constexpr KnobHelpText knobHelpTexts[] = {
    { 1, // Rodent
      "Drive: the gain into the clipper, from a rough edge to a square wave",
      "Slew: how fast the pedal can move. Low is tight and bright; high is slow and choked, the squashed scream of a resonant sweep",
      nullptr },
    { 17, // Warm
      "Drive: the gain into a soft clip that works on the mids and leaves the lows alone",
      "Tone: the top, from dark to open",
      nullptr },
    { 18, // Tape
      "Drive: level onto the tape. It gives way softly, and the louder it is hit the duller it gets",
      "Wear: how tired the tape is: less top, and less still when it is driven",
      nullptr },
    { 19, // Iron
      "Drive: how hard the lows are pushed into saturation. Everything above Core passes clean",
      "Core: the frequency below which the pedal saturates, from 60 to 500 Hz. Thickens kicks and basslines without touching the top",
      nullptr },
    { 4, // Chainsaw
      "Drive: a lot of gain, always. From thick to a wall of noise",
      "Teeth: how deep the pedal's fixed boosts cut in: lows, a hard midrange and the top, with a scoop between. All the way up is the buzzsaw",
      nullptr },
    { 2, // Fold
      "Drive: how far the wave is pushed over the top, where it folds back on itself",
      "Folds: how many times the wave is folded, from one to six. Every fold adds new harmonics, and resonance turns into something metallic",
      nullptr },
    { 22, // Glitch
      "Drive: level into the pedal",
      "Gap: the sound is XORed, bit by bit, with itself a moment ago: this is how long ago, from 0.02 to 3 ms. Digital, harsh and never the same twice",
      nullptr },
    { 12, // Tweed
      "Drive: the amp's volume. A small 50s combo: clean, then a fat, loose blues crunch that gives way when hit",
      tweedTone,
      nullptr },
    { 13, // Chime
      "Drive: the amp's volume. Bright and glassy, breaking up into a jangling crunch",
      tweedTone,
      nullptr },
    { 14, // Stack
      "Drive: the amp's volume. A big British stack: crunch into a roaring classic-rock drive",
      tweedTone,
      nullptr },
    { 15, // Lead
      "Drive: the preamp gain. Hot-rodded: thick mids, long sustain, a singing lead",
      tweedTone,
      nullptr },
    { 16, // Modern
      "Drive: the preamp gain. Modern metal: tight lows, scooped mids, a wall of saturation",
      tweedTone,
      nullptr },
    { 23, // Chorus
      "Rate: how fast it sweeps, from one sweep in ten seconds to six a second",
      "Depth: how far the copy drifts from the original. The classic one-voice chorus, the two sides a quarter turn apart",
      nullptr },
    { 24, // Ensemble
      "Rate: how fast the three voices move",
      "Depth: how far they drift. Three copies a third of a turn apart with a quicker shimmer on top: a string machine",
      nullptr },
    { 25, // Dimension
      "Rate: how fast it moves (it is always slow)",
      "Depth: how far. Two copies moving against each other and crossed over: width without an audible wobble",
      nullptr },
    { 26, // Detune
      "Detune: how far the two copies are from the note, from 3 to 40 cents, one up and one down",
      "Spread: at 0 % both sides get both copies; at 100 % the left gets the one above and the right the one below",
      nullptr },
    { 27, // Flanger
      "Rate: how fast it sweeps, from one sweep in twenty seconds to five a second",
      "Depth: how far down the sweep goes. At 0 % it stands still (a fixed comb)",
      nullptr },
    { 28, // Jet
      "Rate: how fast it sweeps (slow suits it)",
      "Depth: how far the sweep goes. A very short delay with a lot of feedback: the jet plane",
      nullptr },
    { 29, // Zero
      zeroRate,
      "Depth: how far either side of zero the moving copy goes. Through-zero flanging, as with two tape machines: the copy passes the original. This pedal holds the sound back by 3 ms",
      nullptr },
    { 30, // Metal
      "Rate: how fast it sweeps, from one sweep in fifty seconds to eight a second",
      "Depth: how far the sweep goes. The feedback is upside down: a hollow, clanging pipe",
      nullptr },
    { 31, // Phaser
      zeroRate,
      "Depth: how wide the sweep is. Four stages: two notches, the classic",
      nullptr },
    { 32, // Phase 8
      zeroRate,
      "Depth: how wide the sweep is. Eight stages and more feedback: four notches, deep and vocal",
      nullptr },
    { 33, // Vibe
      "Rate: how fast it throbs",
      "Depth: how wide the sweep is. Four stages set far apart and a lopsided sweep: the lamp-and-cells throb",
      nullptr },
    { 34, // Reso
      zeroRate,
      "Depth: how wide the sweep is. Six stages close to whistling: sharp peaks that sing as they move",
      nullptr },
    { 62, // Wah
      "Pedal: the wah pedal, heel (0 %) to toe (100 %). Automate it, or let Env move it. The classic: a peak from 420 Hz to 2.3 kHz",
      wahEnv,
      nullptr },
    { 63, // Growl
      "Pedal: the wah pedal, heel to toe. Lower and sharper than the classic: a peak from 220 Hz to 1.3 kHz that snarls",
      wahEnv,
      nullptr },
    { 64, // Acid Wah
      "Pedal: the wah pedal, heel to toe. A resonant low-pass from 140 Hz to 6 kHz: the squelch of an acid line, on anything",
      wahEnv,
      nullptr },
    { 65, // Talk
      "Pedal: the wah pedal, heel to toe. Two peaks that move like a mouth: from oo through ah to ee",
      wahEnv,
      nullptr },
    { 35, // Vibrato
      "Rate: how fast the pitch wavers, from one waver in two seconds to ten a second",
      "Depth: how far the pitch goes",
      nullptr },
    { 36, // Wow
      "Rate: how fast the tape wanders",
      "Depth: how far. A slow uneven drift with a little flutter on top: a worn tape machine",
      nullptr },
    { 37, // Rotary
      "Speed: from slow to fast. The rotors take a moment to get there, as heavy things do",
      "Depth: how close the microphones are. A horn for the highs and a drum for the lows, turning: pitch and loudness come and go, the two sides a quarter turn apart",
      nullptr },
    { 38, // Warble
      "Rate: how often the pitch picks a new place to go",
      "Depth: how far it may go. The pitch wanders at random",
      nullptr },
    { 39, // Resonator
      resonatorNote,
      "Decay: how long it rings, from a short thud to eight seconds. Every harmonic of the note rings: drums and noise turn into a pitched string",
      nullptr },
    { 40, // Hollow
      resonatorNote,
      "Decay: how long it rings. Only the odd harmonics ring: a hollow, clarinet-like pipe",
      nullptr },
    { 41, // Chord
      "Note: the lowest note of the chord, in semitones from C1 (0 %) to C6 (100 %); the middle is F#3. With a Scale chosen (details page) it goes to the nearest note of that scale",
      "Chord: the notes that ring above it. Octave, Fifth, Sus2, Sus4, Major, Minor, Maj7, Min7, Dom7, Dim or Aug. With a Scale chosen the chord is built from the scale's own notes, so it always fits the key: the name then gives the shape (a triad, a seventh, a suspended chord) and the scale decides whether it is major or minor",
      nullptr },
    { 42, // Bell
      resonatorNote,
      "Decay: how long it rings. Six partials that are not harmonics, as in a struck metal bar: bells and chimes out of anything",
      nullptr },
    { 43, // Comp
      compAmount,
      "Release: how fast the gain comes back, from 30 ms to a second. 4:1, a 5 ms attack: the plain, clean one",
      nullptr },
    { 44, // Squash
      compAmount,
      "Release: how fast the gain comes back. 20:1 and an attack faster than a transient, with a little grit: flattened",
      nullptr },
    { 45, // Glue
      compAmount,
      "Release: how fast the gain comes back. 2:1, a slow attack, and the bass does not make it duck: it holds things together without being heard",
      nullptr },
    { 46, // Opto
      compAmount,
      "Release: how fast the gain comes back: quickly at first, then slower and slower. 3:1 with a wide knee: smooth",
      nullptr },
    { 47, // Limiter
      limiterGain,
      "Release: how fast the gain comes back, from 10 ms to 800 ms. Nothing gets past the ceiling",
      nullptr },
    { 48, // Maximize
      limiterGain,
      "Release: how fast the gain comes back. The peaks are rounded off first and the limiter lets go sooner: louder and denser",
      nullptr },
    { 49, // Clipper
      limiterGain,
      "Soft: from a square cut (0 %) to a rounded one (100 %). No gain riding at all: whatever is over the ceiling is cut off",
      nullptr },
    { 50, // Vintage
      limiterGain,
      "Release: how fast the gain comes back. It is a moment late for the front of a note, and rounds off what slips through: punchy",
      nullptr },
    { 11, // EQ
      "Low: cut or boost below about 120 Hz, up to 12 dB either way. The middle of the knob is flat",
      "Mid: cut or boost around 1 kHz, up to 12 dB either way. The middle of the knob is flat",
      "High: cut or boost above about 5 kHz, in dB. 0 dB is flat (this pedal uses the slot's third knob as its High band, so it has no Level)" },
    { 51, // Bass EQ
      "Low: cut or boost the sub, below about 55 Hz, up to 12 dB either way. The middle of the knob is flat",
      "Mid: cut or boost the punch around 220 Hz, up to 12 dB either way. The middle of the knob is flat",
      "High: cut or boost around 900 Hz, in dB. 0 dB is flat (this pedal uses the slot's third knob as its High band, so it has no Level)" },
    { 52, // Mid EQ
      "Low: cut or boost around 350 Hz, up to 12 dB either way. The middle of the knob is flat",
      "Mid: cut or boost around 1.1 kHz, narrowly, up to 12 dB either way. The middle of the knob is flat",
      "High: cut or boost around 3.2 kHz, in dB. 0 dB is flat (this pedal uses the slot's third knob as its High band, so it has no Level)" },
    { 53, // Air EQ
      "Low: cut or boost below about 250 Hz, up to 12 dB either way. The middle of the knob is flat",
      "Mid: cut or boost the presence around 3.5 kHz, up to 12 dB either way. The middle of the knob is flat",
      "High: cut or boost the air above about 11 kHz, in dB. 0 dB is flat (this pedal uses the slot's third knob as its High band, so it has no Level)" },
    { 54, // Room
      "Decay: how long it rings, from 0.2 to 2 seconds. A small room. The pedal puts out the reverb alone: Mix sets how much",
      roomTone,
      nullptr },
    { 55, // Hall
      "Decay: how long it rings, from 1 to 14 seconds. A large hall that starts a moment late and moves a little. The pedal puts out the reverb alone: Mix sets how much",
      roomTone,
      nullptr },
    { 56, // Plate
      "Decay: how long it rings, from 0.4 to 7 seconds. Dense and bright from the first instant. The pedal puts out the reverb alone: Mix sets how much",
      roomTone,
      nullptr },
    { 57, // Spring
      "Decay: how long it rings, from 0.8 to 5 seconds. Three springs: the lows arrive after the highs, with a boing. The pedal puts out the reverb alone: Mix sets how much",
      roomTone,
      nullptr },
    { 58, // Delay
      delayTime,
      delayFeedback,
      nullptr },
    { 59, // Tape Echo
      delayTime,
      tapeEchoFeedback,
      nullptr },
    { 60, // Ping Pong
      delayTime,
      pingPongFeedback,
      nullptr },
    { 61, // Dub Echo
      delayTime,
      dubEchoFeedback,
      nullptr },
    { 66, // Sync Delay
      syncDelayTime,
      delayFeedback,
      nullptr },
    { 67, // Sync Tape
      syncDelayTime,
      tapeEchoFeedback,
      nullptr },
    { 68, // Sync Ping
      syncDelayTime,
      pingPongFeedback,
      nullptr },
    { 69, // Sync Dub
      syncDelayTime,
      dubEchoFeedback,
      nullptr },
    { 70, // Width
      "Width: the difference between the two sides. 100 % (the middle) is as it came in, 0 % is mono, 200 % is twice as wide. It can only widen what is already stereo",
      "Bass Mono: below this frequency the two sides are made the same. All the way down it is off",
      nullptr },
    { 71, // Wide
      "Width: how much is added to one side and taken from the other. It makes mono sound wide, and the two sides added together are still exactly the sound as it came in (mono-compatible)",
      "Focus: nothing is widened below this frequency, so the bass stays in the middle",
      nullptr },
    { 72, // Spreader
      "Width: how much the three bands are spread, together. Mono-compatible like Wide. The details page has the amount for the lows, the mids and the highs",
      "Tilt: in the middle the bands are spread as the details page says. To the right the lows are spread less; to the left, the highs",
      nullptr },
    { 73, // Haas
      "Time: how long one side is held back, from 0.5 to 40 ms. A few ms pull the sound to the other side and make it very wide; more than about 25 ms starts to sound like an echo",
      "Amount: how much of that side is the late copy. Dramatic, and NOT mono-compatible: in mono it sounds hollow (the details page keeps the bass out of it)",
      nullptr },
    { 3, // Push
      "Drive: the boost, clean: up to 12 dB overall and 18 dB more at the peak",
      "Freq: where the peak is, from 150 Hz to 5 kHz. Put it on a resonance to make the next pedal tear at exactly that",
      nullptr },
    { 10, // Filter
      "Reso: the resonance at the cutoff, from none to a sharp peak",
      "Cutoff: everything above it is taken away, from 60 Hz to 18 kHz. Tame the fizz between two pedals, or sweep it",
      nullptr },
};
} // namespace

// Looks through the rows one by one, which is enough for a table this small. An id without a row
// leaves the entry's three tooltips exactly as they were; no error is reported.
void fillKnobHelpTexts (PedalInfo& info)
{
    for (const auto& texts : knobHelpTexts)
    {
        if (texts.id != info.id)
            continue;
        // For id 11 the three texts begin with "Low: ", "Mid: " and "High: "; for id 1 they are
        // the Drive text, the Slew text and null.
        info.driveTooltip = texts.drive;
        info.characterTooltip = texts.character;
        // Assigned even when the row holds null, so a level text set earlier does not survive for
        // a model that has a row.
        info.levelTooltip = texts.level;
        // Ends the search at the first match, so a second row with the same id would never be
        // used.
        return;
    }
}
} // namespace trov::families
