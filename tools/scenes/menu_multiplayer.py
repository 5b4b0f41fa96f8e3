"""The multiplayer screens of "MainMenu": the versus screens on the three race panels, the matchmaking
screen with its line-up of avatar bars, three tiers and their fees, and the racer and user profiles.

The menu scene calls add_multiplayer(objects) on its finished list of roots. The versus
screens sit on the panels the menu's own fee buttons open (one, two and three rivals); their start
button is the panel's race button. The matchmaking screen opens from the multiplayer panel.
"""
import os

from ..build import asset, bind, child, comp, find, index_of, obj, set_active
from ..tables.race import FEE_PANELS, TIERS
from .menu_widgets import CANVAS, button, op, panel, text

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES_FILE = os.path.join(HERE, "..", "..", "content", "resources", "RacerNames.txt")

AVATARS = [f"Avatar{i}" for i in range(12)]
FLAGS = ["FlagPinewood", "FlagSaltflat", "FlagRedmesa", "FlagCoastline", "FlagHighpass", "FlagRiverbend",
         "FlagDunefield", "FlagTimberline"]
MULTI = f"{CANVAS}/Multiplayer"
MATCH = f"{CANVAS}/Matchmaking"
PROFILE = f"{CANVAS}/ProfilePanel"
USER_PROFILE = f"{CANVAS}/UserProfileKeeper"


def racer_names():
    with open(NAMES_FILE, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def image(name, sprite, **kw):
    return obj(name, [comp("Image", sprite=asset(sprite))], **kw)


def sprites(names):
    return [asset(n) for n in names]


# ---------------------------------------------------------------------------------------------------
# Versus screens: one per race panel of the menu


def versus(panel_obj, name, cls, rivals, start_field, sound_field, clip_field):
    at = f"{MULTI}/{name}"
    presets = racer_names()[:10]
    fields = {"userImage": f"{at}/You/Picture", "userName": f"{at}/You/Name", "avatars": sprites(AVATARS),
              "opponentsNames": [f"{at}/Presets/Preset{i}" for i in range(10)],
              start_field: f"{at}/Race", sound_field: f"{at}/Sound", clip_field: asset("VersusWhoosh")}
    for k in range(rivals):
        suffix = "" if k == 0 else str(k)
        fields[f"opponentName{suffix}"] = f"{at}/Rival{k + 1}/Name"
        fields[f"opponentimage{suffix}"] = f"{at}/Rival{k + 1}/Picture"
    panel_obj["components"].append(comp(cls, **fields))
    cards = [obj("You", children=[image("Picture", AVATARS[0]), text("Name", "")]), text("Versus", "VS")]
    cards += [obj(f"Rival{k + 1}", children=[image("Picture", AVATARS[0]), text("Name", "")]) for k in range(rivals)]
    extra = cards + [
        obj("Presets", children=[text(f"Preset{i}", n) for i, n in enumerate(presets)], active=False),
        obj("Sound", [comp("AudioSource")]),
    ]
    # The race button is the screen's start button: it comes up when the first rival's shuffle ends.
    for child in panel_obj["children"]:
        if child["name"] == "Race":
            child["active"] = False
    panel_obj["children"] = extra + panel_obj["children"]


# ---------------------------------------------------------------------------------------------------
# Matchmaking


def line_up():
    at = f"{MATCH}/TierChoice/LineUp"
    spins = ["_changeSprite", "_changeName", "_changeFlag"]

    def bar(name, player, next_obj=None):
        fields = dict(_avatar=at, _avatr=f"{at}/{name}/Picture", _flag=f"{at}/{name}/Flag",
                      _name=f"{at}/{name}/Name", _names=spins, _player=player,
                      _nextBtn=f"{MATCH}/TierChoice/Tiers", _exit=f"{at}/Searching",
                      _profOBj=f"{at}/Ready", _audio=f"{at}/Spin")
        if next_obj:
            fields["_nextObj" if not player else "_next"] = f"{at}/{next_obj}"
        return obj(name, [comp("avatar_barController", **fields)],
                   [image("Picture", AVATARS[0]), image("Flag", FLAGS[0]), text("Name", "")],
                   active=player)

    return obj("LineUp", [comp("avatarControlller", _avatar=sprites(AVATARS), _flag=sprites(FLAGS),
                               _name=racer_names()[10:22], avatar=sprites(AVATARS), flag=sprites(FLAGS),
                               name=racer_names()[10:22],
                               _bars=[f"{at}/RivalBar{k}" for k in (1, 2, 3)])], [
        text("Searching", "SEARCHING FOR RIVALS..."),
        bar("PlayerBar", True, "RivalBar1"),
        bar("RivalBar1", False, "RivalBar2"),
        bar("RivalBar2", False, "RivalBar3"),
        bar("RivalBar3", False),
        text("Ready", "RIVALS FOUND", active=False),
        obj("Spin", [comp("AudioSource", clip=asset("BarSpin"), loop=True)]),
    ])


def tier_screen(i):
    label, rivals, _ = TIERS[i]
    at = f"{MATCH}/Tier{i}Screen"
    slots = [obj(f"Slot{k + 1}", children=[
        text("Name", "MYSTERY RIDER", active=False),
        obj("Gauge", [comp("Scrollbar", value=0)]),
    ]) for k in range(rivals)]
    return obj(f"Tier{i}Screen", [
        comp("Image", sprite=asset("MenuPanel")),
        comp("EasyMode", mm=MATCH,
             OpponentProfile=[f"{at}/Slot{k + 1}/Gauge" for k in range(rivals)],
             PlayerName=[f"{at}/Slot{k + 1}/Name" for k in range(rivals)], audio=f"{at}/Tick"),
    ], [
        text("Title", f"{label.upper()} RIVALS"),
        *slots,
        obj("Tick", [comp("AudioSource", clip=asset("GaugeTick"))]),
        button("Start", "START RACE", [bind(MATCH, "MultiplayerModeSelection.StartGamePlay"), op("loadGamePlay")]),
        button("Back", "BACK", [bind(MATCH, "MultiplayerModeSelection.BackToModeSelection")]),
    ], active=False)


def matchmaking():
    tiers = [button(f"{label}", f"{label.upper()}  {fee}",
                    [bind(MATCH, "MultiplayerModeSelection.ModesSelection", i)])
             for i, (label, _, fee) in enumerate(TIERS)]
    return obj("Matchmaking", [
        comp("Image", sprite=asset("MenuPanel")),
        comp("MultiplayerModeSelection", easyModePrice=TIERS[0][2], MediumModePrice=TIERS[1][2],
             ExpertModePrice=TIERS[2][2], MultiplayerModeScreen=f"{MATCH}/TierChoice",
             ModesScreen=[f"{MATCH}/Tier{i}Screen" for i in range(len(TIERS))],
             OpponentProfile=f"{MATCH}/TierChoice/RivalPick/Gauge",
             PlayerName=f"{MATCH}/TierChoice/RivalPick/Name", NoCoinsDialog=f"{MATCH}/NoCoinsDialog"),
    ], [
        obj("TierChoice", children=[
            text("Title", "FIND RIVALS"),
            line_up(),
            # Comes up when the line-up is complete.
            obj("Tiers", children=tiers, active=False),
            obj("RivalPick", children=[
                text("Name", ""),
                obj("Gauge", [comp("Scrollbar", value=0)]),
                button("Pick", "PICK A RIVAL", [bind(MATCH, "MultiplayerModeSelection.UserName")]),
            ]),
            button("Close", "CLOSE", [set_active(MATCH, False)]),
        ]),
        *[tier_screen(i) for i in range(len(TIERS))],
        panel("NoCoinsDialog", [text("Message", "NOT ENOUGH COINS FOR THIS TIER"),
                                button("Close", "OK", [bind(MATCH, "MultiplayerModeSelection.Close_NoCoins")])],
              active=False),
    ], active=False)


# ---------------------------------------------------------------------------------------------------
# Profiles


def profiles():
    racer = f"{PROFILE}/RacerProfile"
    user = f"{PROFILE}/UserProfile"
    racer_profile = obj("RacerProfile", [comp(
        "ProfileController", playerName=f"{racer}/NameField", _container=f"{racer}/Pictures",
        x=[-600 + 100 * i for i in range(13)], _win=f"{racer}/Stats/Wins", _lose=f"{racer}/Stats/Losses",
        _total=f"{racer}/Stats/Total", _next=f"{racer}/NextCard", _TimerText=f"{racer}/PlayTime",
        _right=f"{racer}/Stepper/Back", _left=f"{racer}/Stepper/Forward")], [
        text("Caption", "RACER NAME"),
        obj("NameField", [comp("InputField", text="")]),
        obj("Stats", children=[text("Wins", "N/A"), text("Losses", "N/A"), text("Total", "0")]),
        text("PlayTime", "D:00  00:00:00"),
        obj("Pictures", children=[image(f"Picture{i + 1}", AVATARS[i % len(AVATARS)]) for i in range(13)]),
        obj("Stepper", children=[
            button("Back", "<", [bind(racer, "ProfileController._moveBack")]),
            button("Forward", ">", [bind(racer, "ProfileController._moveNext")]),
        ]),
        button("NextCard", "DONE", [op("AvatarSelectionActivefalse")]),
    ])
    keeper = USER_PROFILE
    avatar_buttons = [button(f"Avatar{i}", str(i + 1), [bind(keeper, "UserProfileController.AvatarSelection", i)])
                      for i in range(len(AVATARS))]
    user_profile = obj("UserProfile", [], [
        obj("Card", children=[image("Avatar", AVATARS[0]), text("Name", "")]),
        obj("Edit", children=[
            image("Preview", AVATARS[0]),
            obj("Avatars", children=avatar_buttons),
            obj("NameField", [comp("InputField", text="",
                                   onEndEdit=[bind(keeper, "UserProfileController.OnEndEditString")])]),
            button("Save", "SAVE", [bind(keeper, "UserProfileController.SaveButtonPressed")]),
        ]),
    ])
    return [racer_profile, user_profile]


def user_profile_controller():
    """The user card's controller, on an object the menu always shows: its first start stores the
    default user name, which the versus screens read, so it must not wait for the profile panel."""
    user = f"{PROFILE}/UserProfile"
    return obj(USER_PROFILE.rsplit("/", 1)[1], [comp(
        "UserProfileController", avatar=sprites(AVATARS), EditAvatar=f"{user}/Edit/Preview",
        userAvatar=[f"{user}/Card/Avatar"], EditUserName=f"{user}/Edit/NameField",
        UserName=[f"{user}/Card/Name"])])


# ---------------------------------------------------------------------------------------------------


def add_multiplayer(objects):
    """Puts the multiplayer screens into the scene roots built by the menu generator."""
    canvas = find(objects, "MenuCanvas")
    multi = child(canvas, "Multiplayer")
    for row in FEE_PANELS:
        versus(child(multi, row[0]), *row)
    back = index_of(multi["children"], "Back")
    multi["children"].insert(back, button("FindRivals", "FIND RIVALS", [
        set_active(MATCH, True), bind(MATCH, "MultiplayerModeSelection.BackToModeSelection")]))
    profile = child(canvas, "ProfilePanel")
    close = index_of(profile["children"], "Close")
    profile["children"][close:close] = profiles()
    canvas["children"].append(matchmaking())
    canvas["children"].append(user_profile_controller())
