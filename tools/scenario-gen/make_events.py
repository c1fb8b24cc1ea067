#!/usr/bin/env python3
"""Writes the five game-event files under res/Data/ from the event definitions below.

The nation-bound events read data/scenario1.json (nations, rulers, capitals, items), so run
generate.py first when the world changes. Usage: make_events.py [--res DIR] [--scenario PATH]
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Faces of men; every other face is a woman's.
MALE_FACES = {1, 2, 6, 8, 9, 10, 11, 13, 14, 18, 20, 21, 22, 23, 25, 26, 27, 30, 33, 34, 42}

# Flags: 100 + nation id marks a seen opening event; 200 and up belong to the story.
OPENING_FLAG_BASE = 100
# Life a search needs before it can bring a fight, and before one against enemies of the officer's level.
FIGHT_LIFE_GUARD = 300
MATCHED_FIGHT_LIFE_GUARD = 800
HERALD_FLAG = 208


# ---- small builders ------------------------------------------------------------------------

def page(text, face=-1, name="${player}", select=None, female=None, back=0):
    p = {"Type": "MESSAGE_WITH_SELECTABLE" if select else "MESSAGE", "Name": name,
         "Value": [text, female] if female else text, "Face": face, "Back": back}
    if select:
        p["Selector"] = select
    return p


def narrate(text, select=None, back=0):
    """A page without a speaker: the chronicle speaks."""
    return page(text, face=-1, name="", select=select, back=back)


def act(effect, value=None, template=None, color=None, select=None, target=None, value2=None, rng=None):
    a = {}
    if select:
        a["SelectType"] = select
    if effect:
        a["EffectType"] = effect
    if target is not None:
        a["TargetID"] = target
    if value is not None:
        a["Value"] = value
    if value2 is not None:
        a["Value2"] = value2
    if color:
        a["Color"] = color
    if template:
        a["Template"] = template
    if rng:
        a["EffectRange"] = rng
    return a


def weight(w):
    return {"HappenRate": w}


def line(text, color="WHITE", select=None):
    """A result line that changes nothing."""
    return act(None, template=text, color=color, select=select)


# Common result actions with their lines.
def money(v, select=None, rng=None):
    return act("MONEY", v, "Money %s%%d" % ("+" if v >= 0 else "-"), "GREEN" if v >= 0 else "RED", select, rng=rng)


def life(v, select=None, rng=None):
    return act("HP", v, "Life %s%%d" % ("+" if v >= 0 else "-"), "GREEN" if v >= 0 else "RED", select, rng=rng)


def merit(v, select=None):
    return act("JOB_EXP", v, "Merit %s%%d" % ("+" if v >= 0 else "-"), "GREEN" if v >= 0 else "RED", select)


def status(effect, label, v, select=None, rng=None):
    return act(effect, v, "%s %s%%d" % (label, "+" if v >= 0 else "-"), "GREEN" if v >= 0 else "MAGENTA", select,
               rng=rng)


def power(v, select=None, rng=None):
    return status("POWER", "Power", v, select, rng)


def intellect(v, select=None, rng=None):
    return status("INTELLECT", "Intellect", v, select, rng)


def diplomacy(v, select=None, rng=None):
    return status("DIPLOMACY", "Diplomacy", v, select, rng)


def economy(v, select=None, rng=None):
    return status("ECONOMY", "Economy", v, select, rng)


def luck(v, select=None, rng=None):
    return status("LUCK", "Luck", v, select, rng)


def virtue(v, select=None, rng=None):
    return status("GOOD_AND_EVIL", "Virtue", v, select, rng)


def soldiers(v, select=None, rng=None):
    return status("SOLDIER", "Soldiers", v, select, rng)


def history(text, select=None):
    return act("HISTORY_LOG", text, select=select, value2="MESSAGE")


def event(eid, etype, pages, results, happen=(), rate=None, subtype=None, params=None):
    e = {"ID": eid, "Type": etype}
    if subtype:
        e["SubType"] = subtype
    if rate is not None:
        e["HappenRate"] = rate
    if params:
        e["Param"] = [{"Type": t, "ID": i, "Value": v} for t, i, v in params]
    e["Happen"] = list(happen)
    e["Message"] = pages
    e["Result"] = results
    return e


def turn(eid, rate, pages, results, happen=(), params=None, subtype=None):
    return event(eid, "TURN", pages, results, happen, rate, subtype, params)


SERVING = {"MemberOfNation": -1, "NationID": -1}  # the player's officer serves a nation
LORDLESS = {"Post": "NONE"}  # an unknown post word reads as post 0, held only without a lord


def hp_at_least(v):
    return {"Status": "HP_UPPER", "Value": v}


def flag(f, on):
    return {"Flg": f, "NeedState": "ON" if on else "OFF"}


def year_window(y):
    return {"BeginYear": y, "BeginMonth": 1, "EndYear": y, "EndMonth": 4}


# ---- the story file: opening events and scripted story ---------------------------------------

def story_events(world):
    events = []
    flavour = {
        1: "The Empire is old and vast, and its Emperor older still. Hold the heartland, and the coast will kneel.",
        2: "Arventh's knights are the pride of the north. Our old quarrel with Corvale will not sleep for ever.",
        3: "Corvale grows rich on the river trade, but the Duke's health fails and Marrowind sharpens its spears.",
        4: "The League is a council of merchant towns. Our coin buys what other realms must take by the sword.",
        5: "Marrowind is a land of hard winters and harder soldiers. Corvale's fat barges tempt us every spring.",
        6: "The Protector of Velmar is the oldest lord on the coast. Who follows him will decide our fate.",
        7: "Sundrath is young and restless, ruled by a young lord who means to be remembered.",
        8: "Hallow Reach keeps the old shrines in the hills. Sundrath's riders never let us pray in peace.",
        9: "The Kethra Isles live by the sea. Our ships carry the coast's trade, and our friends in Dunmere guard the shore.",
        10: "Dunmere is small and proud. Our alliance with Kethra is all that keeps the wolves from the gate.",
        11: "The Brannoch Clans answer to no crown but their chief's. Our hills are poor, our blades are not.",
        12: "The Ysolde Marches stand between greater powers. Ostrel's friendship is our shield.",
    }
    for nation in world["nations"]:
        n = nation["nationID"]
        ruler = next(o for o in world["officers"] if o["humanID"] == nation["headID"])
        f = OPENING_FLAG_BASE + n
        events.append(event(n, "NORMAL", [
            page("So you are ${player}. Welcome to the service of %s." % nation["name"], face=ruler["face"],
                 name="${master}"),
            page(flavour.get(n, "Serve well, and you will rise."), face=ruler["face"], name="${master}"),
            page("I will not fail you, %s." % ("my lord" if ruler["face"] in MALE_FACES else "my lady")),
        ], [[act("FLG_ON", f), history("In ${year} ${player} entered the service of %s." % nation["name"])]],
            happen=[flag(f, False)]))
    # The opening of a life without a lord.
    events.append(event(0, "NORMAL", [
        narrate("The Sundered Coast lies open before ${player}: twelve powers, fifty-five castles and no master."),
        page("No lord, no oath. I will find my own road."),
    ], [[act("FLG_ON", OPENING_FLAG_BASE), history("In ${year} ${player} set out as a free wanderer.")]],
        happen=[flag(OPENING_FLAG_BASE, False)]))
    events.sort(key=lambda e: e["ID"])

    begin = world["scenario"]["beginYear"]
    story = [
        (1000, begin, 201, [
            narrate("A comet hangs over the Sundered Coast in ${year}. The priests of Hallow call it a sign."),
            narrate("What will ${player} make of it?", select=["Pray", "Ignore it"]),
        ], [[act("FLG_ON", 201), luck(3, "SELECT1"), virtue(2, "SELECT1"), intellect(1, "SELECT2"),
             history("A comet crossed the sky in ${year}.")]]),
        (1001, begin + 1, 202, [
            narrate("Word spreads from the capital of the old Lantern Throne: a claimant to the throne has been seen."),
            narrate("Rulers send riders to find her before their rivals do."),
        ], [[act("FLG_ON", 202), diplomacy(1), history("Rumours of a claimant to the Lantern Throne in ${year}.")]]),
        (1002, begin + 2, 203, [
            narrate("A hard winter in ${year}. Rivers freeze and granaries run low."),
            narrate("${player} can share stores with the townsfolk.", select=["Share", "Keep them"]),
        ], [[act("FLG_ON", 203), money(-80, "SELECT1"), virtue(5, "SELECT1"), luck(-2, "SELECT2"),
             virtue(-3, "SELECT2")]]),
        (1003, begin + 3, 204, [
            narrate("The great fair of Lanthorn opens in ${year}, the first in a generation."),
            page("Merchants from every realm, and coin in every hand."),
        ], [[act("FLG_ON", 204), money(150), economy(1)]]),
        (1004, begin + 5, 205, [
            narrate("In ${year} the claimant to the Lantern Throne is found in a fishing village. Every court argues over her."),
            narrate("Does ${player} speak for her?", select=["Support her", "Stay silent"]),
        ], [[act("FLG_ON", 205), diplomacy(3, "SELECT1"), merit(100, "SELECT1"), luck(1, "SELECT2"),
             history("In ${year} ${player} spoke for the claimant to the Lantern Throne.", "SELECT1")]]),
        (1005, begin + 8, 206, [
            narrate("A plague ship drifts into harbour in ${year}. Fear runs ahead of the sickness."),
        ], [[act("FLG_ON", 206), life(-120), luck(-2)]], [hp_at_least(300)]),
        (1006, begin + 12, 207, [
            narrate("Twelve years since the comet. Old men say the coast will soon have one master again."),
        ], [[act("FLG_ON", 207), intellect(2)]]),
    ]
    for eid, year, f, pages, results, *extra in story:
        happen = [year_window(year), flag(f, False)] + (extra[0] if extra else [])
        events.append(turn(eid, 900, pages, results, happen))
    return events


# ---- the main file: monthly events, missions, guardian orders, searches ----------------------

def random_turn_events(world):
    E = []
    add = E.append
    # Economy
    add(turn(1100, 60, [narrate("A good harvest fills the barns. The market is cheerful.")],
             [[money(60), luck(1)]]))
    add(turn(1101, 40, [narrate("Grain prices soar after a dry season.")], [[money(-40)]]))
    add(turn(1102, 40, [
        narrate("A merchant offers ${player} a share in a salt caravan.", select=["Invest", "Decline"])],
        [[weight(3), money(-100, "SELECT1"), money(250, "SELECT1"), economy(1, "SELECT1"), line("You keep your coin.", select="SELECT2")],
         [weight(1), money(-100, "SELECT1"), line("The caravan is lost in the hills.", "MAGENTA", "SELECT1"),
          line("You keep your coin.", select="SELECT2")]]))
    add(turn(1103, 30, [narrate("Tax collectors report an honest surplus.")], [[money(80), economy(1)]],
             [SERVING]))
    add(turn(1104, 30, [narrate("Counterfeit coins are found in the market.", select=["Hunt the forgers", "Let it pass"])],
             [[life(-60, "SELECT1"), merit(40, "SELECT1"), intellect(1, "SELECT1"), money(-50, "SELECT2")]],
             [hp_at_least(200)]))
    add(turn(1105, 30, [narrate("A moneylender offers a loan on easy terms.", select=["Borrow", "Refuse"])],
             [[money(200, "SELECT1"), luck(-3, "SELECT1"), virtue(1, "SELECT2")]]))
    add(turn(1106, 25, [narrate("A trade guild asks ${player} to settle a quarrel between two masters.")],
             [[economy(2), diplomacy(1)]]))
    add(turn(1107, 25, [narrate("Shipwrights need timber. ${player} sells the wood of an old grove.")],
             [[money(120), virtue(-1)]]))
    # Disasters
    add(turn(1110, 30, [narrate("A flood sweeps the lowlands. Villages are under water.", select=["Help the villagers", "Guard the stores"])],
             [[life(-80, "SELECT1"), virtue(4, "SELECT1"), merit(30, "SELECT1"), money(30, "SELECT2"), virtue(-2, "SELECT2")]],
             [hp_at_least(200)]))
    add(turn(1111, 25, [narrate("Fire breaks out in the lower town at night.")],
             [[life(-50), money(-40)]], [hp_at_least(200)]))
    add(turn(1112, 20, [narrate("Locusts darken the sky over the fields.")], [[money(-60), luck(-1)]]))
    add(turn(1113, 25, [narrate("A fever runs through the barracks.")], [[soldiers(-150), life(-40)]],
             [SERVING, hp_at_least(200), {"Status": "SOLDIER_UPPER", "Value": 300}]))
    add(turn(1114, 20, [narrate("An earthquake cracks the old walls. ${player} is struck by falling stone.")],
             [[life(-100)]], [hp_at_least(400)]))
    add(turn(1115, 20, [narrate("A long storm keeps every ship in harbour.")], [[money(-30), intellect(1)]]))
    # Festivals
    add(turn(1120, 50, [narrate("The midsummer festival fills the streets with music."),
                        narrate("Will ${player} join the dancing?", select=["Dance", "Watch"])],
             [[luck(2, "SELECT1"), life(50, "SELECT1"), intellect(1, "SELECT2")]]))
    add(turn(1121, 40, [narrate("A tournament is held. Knights from three realms ride the lists."),
                        narrate("${player} is asked to ride.", select=["Ride", "Decline"])],
             [[weight(2), power(2, "SELECT1"), money(100, "SELECT1"), life(-60, "SELECT1"), luck(1, "SELECT2")],
              [weight(1), power(1, "SELECT1"), life(-120, "SELECT1"), line("Unhorsed in the first pass.", "MAGENTA", "SELECT1"),
               luck(1, "SELECT2")]],
             [hp_at_least(300)]))
    add(turn(1122, 40, [narrate("The harvest feast. ${master} pours the first cup.")],
             [[life(80), luck(1)]], [SERVING, {"NotPost": "MASTER"}]))
    add(turn(1123, 30, [narrate("Players perform an old tale of the Lantern Throne.")], [[intellect(1), luck(1)]]))
    add(turn(1124, 30, [narrate("A wedding in a noble house. ${player} is a guest of honour.")],
             [[diplomacy(2), money(-30)]], [SERVING]))
    add(turn(1125, 25, [narrate("The feast of lanterns. Every window is lit.")], [[life(100)]]))
    # Encounters
    add(turn(1130, 40, [narrate("A travelling scholar asks for shelter.", select=["Take him in", "Send him away"])],
             [[intellect(3, "SELECT1"), money(-20, "SELECT1"), virtue(1, "SELECT1"), money(10, "SELECT2")]]))
    add(turn(1131, 35, [narrate("An old veteran offers to teach ${player} the sword.", select=["Train with him", "No time"])],
             [[power(3, "SELECT1"), life(-80, "SELECT1"), merit(10, "SELECT2")]], [hp_at_least(200)]))
    add(turn(1132, 30, [narrate("An envoy from a far realm loses his way and is glad of a guide.")],
             [[diplomacy(2), money(40)]]))
    add(turn(1133, 30, [narrate("A beggar in the market claims to be a fallen lord.", select=["Give alms", "Walk on"])],
             [[money(-20, "SELECT1"), virtue(3, "SELECT1"), luck(2, "SELECT1"), virtue(-1, "SELECT2")]]))
    add(turn(1134, 25, [narrate("Smugglers offer ${player} a cut to look away.", select=["Accept", "Arrest them"])],
             [[money(150, "SELECT1"), virtue(-5, "SELECT1"), merit(60, "SELECT2"), life(-50, "SELECT2"), virtue(2, "SELECT2")]],
             [hp_at_least(200)]))
    add(turn(1135, 25, [narrate("A famous poet writes verses about ${player}.")], [[luck(2), diplomacy(1)]]))
    add(turn(1136, 25, [narrate("${guardian} asks ${player} to drill the garrison.")],
             [[power(1), merit(40), soldiers(100)]], [SERVING, {"Post": "NORMAL"}]))
    add(turn(1137, 25, [narrate("${gov_minister} sends for ${player} to audit the treasury.")],
             [[economy(2), merit(50), life(-40)]],
             [SERVING, {"NotPost": "GOV_MINISTER"}, {"NotPost": "MASTER"}, hp_at_least(200)]))
    add(turn(1138, 25, [narrate("${dip_minister} takes ${player} along on an embassy.")],
             [[diplomacy(2), merit(50)]], [SERVING, {"NotPost": "DIPLO_MINISTER"}, {"NotPost": "MASTER"}]))
    add(turn(1139, 25, [narrate("${mil_minister} inspects the army and praises ${player}'s troops.")],
             [[merit(60), soldiers(50)]],
             [SERVING, {"NotPost": "MIL_MINISTER"}, {"NotPost": "MASTER"}, {"Status": "SOLDIER_UPPER", "Value": 500}]))
    add(turn(1140, 20, [narrate("Volunteers from the villages come to serve under ${player}.")],
             [[soldiers(200)]], [SERVING]))
    add(turn(1141, 20, [narrate("A deserter is caught. His fate is in ${player}'s hands.", select=["Pardon him", "Punish him"])],
             [[virtue(3, "SELECT1"), soldiers(20, "SELECT1"), power(1, "SELECT2"), virtue(-2, "SELECT2")]], [SERVING]))
    add(turn(1142, 20, [narrate("Brigands waylay ${player} on the road home.")],
             [[life(-70), money(-50)]], [hp_at_least(300), {"Status": "POWER_LOWER", "Value": 40}]))
    add(turn(1143, 20, [narrate("Brigands waylay ${player} on the road home, and regret it.")],
             [[power(1), merit(30), money(40)]], [{"Status": "POWER_UPPER", "Value": 41}]))
    # Omens
    add(turn(1150, 30, [narrate("A white stag is seen at dawn. The village elders call it a blessing.")], [[luck(3)]]))
    add(turn(1151, 25, [narrate("Ravens circle the keep for three days.")], [[luck(-2)]]))
    add(turn(1152, 20, [narrate("A seer reads ${player}'s fortune.", select=["Listen", "Laugh at her"])],
             [[weight(1), luck(4, "SELECT1"), money(-10, "SELECT1"), luck(-1, "SELECT2")],
              [weight(1), luck(-2, "SELECT1"), money(-10, "SELECT1"), luck(-1, "SELECT2")]]))
    add(turn(1153, 20, [narrate("A red moon rises over the Sundered Coast in ${year}.")], [[intellect(1), luck(-1)]]))
    add(turn(1154, 20, [narrate("The bells of Hallow ring by themselves at midnight.")], [[virtue(2), luck(1)]]))
    charm = next(i["itemID"] for i in world["items"] if i["name"] == "Willow Charm")
    add(turn(1155, 15, [narrate("A wandering monk leaves ${player} a strange charm: ${item1}.")],
             [[act("GRANT_ITEM", charm, "Got ${item1}", "GREEN")]], [{"Status": "LUCK_UPPER", "Value": 50}],
             params=[("ITEM", 1, charm)]))
    # Personal life
    add(turn(1160, 40, [page("A quiet month. Time to rest and read.")], [[life(120), intellect(1)]]))
    add(turn(1161, 30, [page("My old wound aches in the cold.")], [[life(-60)]], [hp_at_least(300)]))
    add(turn(1162, 25, [narrate("A letter from home. All are well.")], [[luck(1), life(40)]]))
    add(turn(1163, 20, [narrate("An old friend asks ${player} for money.", select=["Lend it", "Refuse"])],
             [[money(-60, "SELECT1"), virtue(2, "SELECT1"), luck(1, "SELECT1"), virtue(-1, "SELECT2")]]))
    add(turn(1164, 20, [narrate("${player} studies maps of the coast late into the night.")], [[intellect(2), life(-30)]],
             [hp_at_least(200)]))
    add(turn(1165, 20, [narrate("${master} gives ${player} a purse for loyal service.")], [[money(100), merit(20)]],
             [SERVING, {"NotPost": "MASTER"}, {"Status": "ALLEGIANCE_UPPER", "Value": 80}]))
    add(turn(1166, 15, [narrate("Rumour says ${player} speaks ill of ${master}.", select=["Deny it", "Say nothing"])],
             [[diplomacy(1, "SELECT1"), merit(-30, "SELECT2")]], [SERVING, {"NotPost": "MASTER"}]))
    # The life of a wanderer: post 0 is held only by officers without a lord.
    add(turn(1167, 15, [narrate("A lordless swordsman offers a bargain: a lesson with the blade for a warm meal.")],
             [[power(1), money(-10)]], [LORDLESS]))
    add(turn(1168, 25, [narrate("A village hires ${player} to guard the harvest from thieves.")],
             [[money(80), virtue(1)]], [LORDLESS]))
    add(turn(1169, 20, [narrate("${player} sleeps under the stars and dreams of a banner of one's own.")],
             [[luck(1), life(60)]], [LORDLESS]))
    return E


MISSIONS = [
    # key, completion event id, giver's words, completion words, rewards
    ("MISSION_INSPECT", 1300, "Inspect the stores and walls of ${castle1}.",
     "The inspection of the castle is done. ${player} sends the report to the court.", 120, 80),
    ("MISSION_ESCORT", 1301, "Meet a convoy at ${castle1} and see it safe.",
     "The convoy reaches its gates safely under ${player}'s guard.", 150, 100),
    ("MISSION_BATTLE", 1302, "Raiders harry the roads near ${castle1}. Go there and drive them off.",
     "${player} finds the raiders' camp near the castle and scatters them.", 250, 150),
]


def mission_events():
    E = []
    for key, eid, _, done, exp, coin in MISSIONS:
        results = [act("END_MISSION", 0, "Mission complete", "YELLOW"), merit(exp), money(coin)]
        happen = [{"NowMission": "TRUE", "MissionType": key}]
        pages = [narrate(done)]
        if key == "MISSION_BATTLE":
            results.insert(1, life(-80))
            happen.append(hp_at_least(150))
            pages.append(page("The road is safe again."))
        E.append(turn(eid, 5000, pages, [results], happen))
    orders = [
        (1310, "MISSION_GUARDIAN_MILITARY", "The garrison is drilled and the barracks are full.", 300, 200),
        (1311, "MISSION_GUARDIAN_ECONOMY", "The markets are busy and the people pay their light taxes gladly.", 300, 200),
    ]
    for eid, key, success, exp, coin in orders:
        E.append(turn(eid, 600, [
            narrate("An envoy of ${master} arrives at the castle to review your orders."),
        ], [
            [line(success, "YELLOW"), line("Order fulfilled", "YELLOW"), merit(exp), money(coin)],
            [line("The order is not yet fulfilled.", "MAGENTA"), line("The envoy will return.")],
        ], [{"NowMission": "TRUE", "MissionType": key}, {"Post": "GUARDIAN"}], subtype="GUARDIAN_MISSION"))
    return E


def search_events(items_by_rarity):
    E = []
    common = items_by_rarity[1]
    rare = items_by_rarity[3]
    normal = "NORMAL_SEARCH"
    robber = "ROBBER_SEARCH"

    def search(eid, sub, rate, pages, results, happen=()):
        E.append(event(eid, "NORMAL", pages, results, happen, rate, sub))

    # A search checks no cost before it starts: every life cost is guarded by a life condition,
    # and the events that can always happen cost no life.
    tired = hp_at_least(150)
    search(1400, normal, 40, [narrate("${player} roams the countryside but finds nothing of note.")],
           [[line("Nothing found.")]])
    search(1401, normal, 30, [narrate("Under an old milestone ${player} finds a pouch of coins.")],
           [[money(60), life(-30)]], [tired])
    search(1402, normal, 15, [narrate("In an abandoned camp ${player} finds something useful.")],
           [[life(-30), act("GRANT_ITEM", common[0], "Got an item", "GREEN")],
            [life(-30), act("GRANT_ITEM", common[2], "Got an item", "GREEN")],
            [life(-30), act("GRANT_ITEM", common[5], "Got an item", "GREEN")]], [tired])
    search(1403, normal, 12, [narrate("A young wanderer asks to follow ${player}."),
                              page("Serve me well, and you will not go hungry.")],
           [[act("JOIN_VASSAL", 0, "A new vassal joins you", "YELLOW"), money(-20)]], [{"EmptyVassal": 0}])
    search(1404, normal, 5, [narrate("In a collapsed shrine ${player} finds a relic of the old throne.")],
           [[life(-50), act("GRANT_CUSTOM_ITEM", rare[0], "Got a rare item", "YELLOW")]],
           [{"Status": "LUCK_UPPER", "Value": 60}, tired])
    search(1405, normal, 10, [narrate("A hermit on the hill shares his wisdom with ${player}.")],
           [[intellect(2), life(-50)]], [tired])
    # Fights: the common ones have fixed, modest enemies and wait for a rested officer (a lost fight ends his
    # life); the one whose enemies match the officer's level is rare and waits for a strong one.
    fit = hp_at_least(FIGHT_LIFE_GUARD)
    search(1406, normal, 10, [narrate("A pack of wolves circles ${player} in the forest!")],
           [[act("BATTLE", 6)]], [fit])
    search(1407, normal, 10, [narrate("Villagers thank ${player} for driving off a wild boar.")],
           [[virtue(2), power(1), life(-40)]], [tired])
    search(1450, robber, 35, [narrate("Bandits block the road. Their leader grins at ${player}."),
                              page("Stand aside, or fall where you stand.")],
           [[act("BATTLE", 8)]], [fit])
    search(1451, robber, 3, [narrate("${player} tracks the robber chief to his lair in the hills."),
                             page("So you are the one they sent. Come, then.", face=27, name="Robber chief")],
           [[act("BATTLE", 0)]], [hp_at_least(MATCHED_FIGHT_LIFE_GUARD), {"Status": "POWER_UPPER", "Value": 50}])
    search(1455, robber, 30, [narrate("${player} rides the robbers' roads all day and finds only their cold fires.")],
           [[line("The robbers have moved on.")]])
    search(1452, robber, 20, [narrate("The bandits flee at the sight of ${player} and leave their loot behind.")],
           [[money(120), virtue(2), life(-40)]], [tired])
    search(1453, robber, 8, [narrate("A captured bandit begs to serve ${player} instead of hanging.")],
           [[act("JOIN_VASSAL", 0, "A new vassal joins you", "YELLOW"), virtue(1)]], [{"EmptyVassal": 0}])
    search(1454, robber, 10, [narrate("An arrow from the trees: the robbers were waiting for ${player}.")],
           [[life(-100), money(-30)]], [hp_at_least(300)])
    return E


# ---- the system file: fixed events of the turn engine, wars, missions and the end ----------

def system_events(items_by_rarity):
    E = []
    E.append(event(5000, "ENDING", [narrate("Worn out by labour and hardship, ${player} could go on no longer."),
                                    narrate("So ended a life on the Sundered Coast in the year ${year}.")], [[]]))
    E.append(event(5001, "ENDING", [narrate("${player} fell, blade in hand."),
                                    narrate("So ended a life on the Sundered Coast in the year ${year}.")], [[]]))
    E.append(event(5002, "ENDING", [narrate("Full of years, ${player} passed away peacefully."),
                                    narrate("So ended a life on the Sundered Coast in the year ${year}.")], [[]]))
    # Skirmish reward: the item action must come last in every group.
    c, r2, r3 = items_by_rarity[1], items_by_rarity[2], items_by_rarity[3]
    won = act("HISTORY_LOG", "${player} won a skirmish in ${year}.", value2="RPGBATTLE_WIN")
    E.append(event(20100, "NORMAL", [narrate("Victory! Among the spoils ${player} finds ${item1}.")], [
        [weight(5), money(50), merit(30), won, act("GRANT_ITEM", c[1], "Got ${item1}", "YELLOW")],
        [weight(4), money(80), merit(30), won, act("GRANT_ITEM", c[3], "Got ${item1}", "YELLOW")],
        [weight(3), merit(40), won, act("GRANT_CUSTOM_ITEM", r2[0], "Got ${item1}", "YELLOW")],
        [weight(2), merit(40), won, act("GRANT_CUSTOM_ITEM", r2[2], "Got ${item1}", "YELLOW")],
        [weight(1), merit(60), won, act("GRANT_CUSTOM_ITEM", r3[2], "Got ${item1}", "YELLOW")],
    ], params=[("ITEM", 1, -1)]))

    def offer(eid, post, new_post, words, accept, min_exp, extra=()):
        happen = [{"Post": post}, {"Status": "JOB_EXP_UPPER", "Value": min_exp}] + list(extra)
        return event(eid, "NORMAL", [
            page(words, face=-1, name="${master}"),
            narrate("Will ${player} accept?", select=[accept, "Decline"]),
        ], [[act("GRANT_POST", new_post, "New post", "YELLOW", "SELECT1"),
             merit(50, "SELECT1"), line("Nothing changes.", select="SELECT2")]], happen)

    # 30000: a NORMAL officer of merit; most years a castle, sometimes a place at court.
    E.append(event(30000, "NORMAL", [
        page("Your service has not gone unnoticed, ${player}.", face=-1, name="${master}"),
        narrate("${master} offers ${player} a greater charge: a castle to command, or a place in the court guard. "
                "Will ${player} accept?", select=["Accept", "Decline"]),
    ], [
        [weight(3), line("Castle command offered", "YELLOW", "SELECT1"),
         act("GRANT_POST", "GUARDIAN", "New post: guardian", "YELLOW", "SELECT1"), merit(50, "SELECT1"),
         line("Nothing changes.", select="SELECT2")],
        [weight(1), line("A place in the court guard", "YELLOW", "SELECT1"), money(150, "SELECT1"),
         merit(100, "SELECT1"), line("Nothing changes.", select="SELECT2")],
    ], [{"Post": "NORMAL"}, {"Status": "JOB_EXP_UPPER", "Value": 300}]))
    E.append(offer(30001, "GUARDIAN", "GOV_COMMANDER",
                   "Your castle prospers, ${player}. I would have you govern for the whole realm.",
                   "Become commander of government", 1500))
    E.append(offer(30002, "GUARDIAN", "MIL_COMMANDER",
                   "Your garrison is the best drilled in the realm, ${player}. Lead my army.",
                   "Become military commander", 1500))
    E.append(offer(30003, "GOV_COMMANDER", "GOV_MINISTER",
                   "The treasury needs a steady hand, ${player}. Sit on my council as minister.",
                   "Become minister of government", 4500))
    E.append(offer(30004, "MIL_COMMANDER", "MIL_MINISTER",
                   "You have won my wars, ${player}. Now plan them from my council.",
                   "Become minister of war", 4500))
    E.append(offer(30005, "GOV_COMMANDER", "DIPLO_MINISTER",
                   "Envoys trust you, ${player}. Speak for the realm as my minister of diplomacy.",
                   "Become minister of diplomacy", 4500))
    E.append(event(30006, "NORMAL", [
        narrate("A rider in the colours of ${nation1} finds ${player}."),
        page("My lord has heard of you. ${nation1} has need of capable people. Will you serve?", face=2,
             name="Envoy"),
        narrate("Join ${nation1}?", select=["Join", "Stay free"]),
    ], [[line("You swear fealty to ${nation1}.", "YELLOW", "SELECT1"),
         line("You send the rider away.", select="SELECT2")]], params=[("NATION", 1, -1)]))
    # Wars and succession: messages only.
    E.append(event(30050, "NORMAL", [narrate("${castle1} has fallen to ${nation1}!")], [[]],
                   params=[("NATION", 1, -1), ("NATION", 2, -1), ("CASTLE", 1, -1)]))
    E.append(event(30051, "NORMAL", [narrate("The attack of ${nation1} on ${castle1} has ended. The walls still stand.")],
                   [[]], params=[("NATION", 1, -1), ("NATION", 2, -1), ("CASTLE", 1, -1)]))
    E.append(event(30052, "NORMAL", [narrate("${nation1} has lost its last castle and is no more.")], [[]],
                   params=[("NATION", 1, -1)]))
    E.append(event(30053, "NORMAL", [narrate("${human1}, ruler of ${nation1}, has died."),
                                     narrate("The lords of ${nation1} gather to settle the succession.")], [[]],
                   params=[("NATION", 1, -1), ("HUMAN", 1, -1), ("HUMAN", 2, -1)]))
    E.append(event(30070, "NORMAL", [page("We fall back. There will be another day."),
                                     narrate("${player} withdraws from the battle.")],
                   [[merit(-30), virtue(-1)]]))
    # Missions of a NORMAL officer (the giver is the first officer, the castle the first castle).
    inspect, escort, battle = MISSIONS
    # Two tasks share the pages; the result line says which one it is.
    E.append(event(30100, "NORMAL", [
        page("I have a task for you at ${castle1}, ${player}. Read this letter and ride out.", face=-2,
             name="${human1}"),
        page("At once."),
    ], [
        [weight(1), act("START_MISSION", inspect[0], "Mission: " + inspect[2], "YELLOW")],
        [weight(1), act("START_MISSION", escort[0], "Mission: " + escort[2], "YELLOW")],
    ], [{"Post": "NORMAL"}], params=[("HUMAN", 1, -1), ("CASTLE", 1, -1)]))
    E.append(event(30101, "NORMAL", [
        page(battle[2], face=-2, name="${human1}"),
        page("They will not trouble the roads again."),
    ], [[act("START_MISSION", battle[0], "New mission: clear the roads near ${castle1}", "YELLOW")]],
        [{"Post": "NORMAL"}, hp_at_least(100)], params=[("HUMAN", 1, -1), ("CASTLE", 1, -1)]))
    E.append(event(30150, "NORMAL", [
        page("A letter with the seal of ${master} arrives at ${castle1}.", name=""),
        page("New orders for the castle."),
    ], [
        [weight(1), act("START_MISSION", "MISSION_GUARDIAN_MILITARY",
                        "Order: tax 80 or more and barracks in both towns", "YELLOW")],
        [weight(1), act("START_MISSION", "MISSION_GUARDIAN_ECONOMY",
                        "Order: tax 50 or less and markets or workshops in both towns", "YELLOW")],
    ], [{"Post": "GUARDIAN"}], params=[("CASTLE", 1, -1)]))
    return E


# ---- the command file ------------------------------------------------------------------------

def command_events(rebel_names):
    E = []

    def cmd(eid, words, groups, female=None):
        E.append(event(eid, "COMMAND", [page(words, female=female)], groups))

    def train(eid, words, effect):
        cmd(eid, words, [
            [weight(4), life(-120), effect(2), merit(10)],
            [weight(2), life(-120), effect(1), merit(10)],
            [weight(1), life(-120), effect(4), merit(20), line("A breakthrough!", "YELLOW")],
        ])

    train(50000, "I train hard with sword and lance.", power)
    train(50001, "I study the old histories and treatises.", intellect)
    cmd(50002, "I practise persuasion and the keeping of accounts.", [
        [weight(3), life(-120), diplomacy(2), merit(10)],
        [weight(3), life(-120), economy(2), merit(10)],
        [weight(1), life(-120), diplomacy(2), economy(2), line("A breakthrough!", "YELLOW")],
    ])
    # The analysis books its money itself; the money action here only tells the cost check, so it
    # belongs to a choice that a command never applies. The white line shows the cost.
    cmd(50004, "I watch the officer closely and learn what I can.", [
        [life(-60), act("MONEY", -30, select="SELECT3"), line("Money -30", "RED"),
         act("HUMAN_RELATION", 50, "Details revealed", "GREEN"), merit(10)],
    ])
    E.append(event(50007, "COMMAND", [
        page("The hour has come. I raise my own banner!"),
        # Shown after the outcome, when "${master}" would name the rebel himself or nobody.
        narrate("${player} has struck against the house he served. All was staked on a single night."),
    ], [
        [act("REBELLION", rebel_names, "A new nation is founded", "YELLOW"), life(-200), merit(500),
         history("In ${year} ${player} rebelled and founded a new realm.")],
        [act("HP", -200)],
    ]))
    # Both outcomes share the pages; the result lines tell them apart. The failure is never
    # applied, but its life cost keeps the cost check honest after a failed attempt.
    E[-1]["Result"][1].append(line("The plot is discovered. You flee into exile.", "MAGENTA"))
    cmd(50008, "I set out on the road.", [[life(-50)]])
    cmd(50009, "I order new works in the towns.", [[life(-80), economy(1), merit(20)]])
    cmd(50010, "I open trade with another castle.", [[life(-50), economy(1), merit(20)]])
    cmd(50011, "I lay the plans for an attack.", [[life(-100), power(1), merit(30)]])
    cmd(50012, "I set the tax of my castle.", [[life(-40), merit(20)]])
    cmd(50013, "I send gifts and fine words abroad.", [[life(-100), money(-30), diplomacy(1), merit(30)]])
    cmd(50015, "I set the policy of our castles.", [[life(-60), merit(30)]])
    cmd(50016, "I propose an alliance.", [[life(-150), money(-100), diplomacy(1), merit(50)]])
    cmd(50017, "I have the walls repaired.", [[life(-80), merit(20)]])
    # A commander plans for the whole realm: every officer of the nation gains by it.
    cmd(50018, "I draw up a plan for the realm's economy.",
        [[life(-100), act("ECONOMY", 1, "Economy of the realm +%d", "GREEN", rng="NATION"), merit(50)]])
    cmd(50019, "I draw up a plan for the realm's defence.",
        [[life(-100), act("SOLDIER", 100, "Soldiers of the castle +%d", "GREEN", rng="CASTLE"), merit(50)]])
    E.append(event(50020, "COMMAND", [page("${human1} enters the service of our realm.")],
                   [[act("APPOINTMENT", 0, "${human1} appointed", "GREEN"), life(-60), merit(30)]],
                   params=[("HUMAN", 1, -1)]))
    E.append(event(50021, "COMMAND", [page("${human1} is dismissed from service.")],
                   [[act("DISMISSAL", 0, "${human1} dismissed", "MAGENTA"), life(-40)]],
                   params=[("HUMAN", 1, -1)]))
    E.append(event(50022, "COMMAND", [page("${human1} takes command of the castle.")],
                   [[act("GRANT_POST", "GUARDIAN", "New guardian: ${human1}", "GREEN"), life(-80)]],
                   params=[("HUMAN", 1, -1)]))
    E.append(event(50023, "COMMAND", [page("${human1} becomes commander of government.")],
                   [[act("GRANT_POST", "GOV_COMMANDER", "New commander: ${human1}", "GREEN"), life(-80)]],
                   params=[("HUMAN", 1, -1)]))
    E.append(event(50024, "COMMAND", [page("${human1} becomes military commander.")],
                   [[act("GRANT_POST", "MIL_COMMANDER", "New commander: ${human1}", "GREEN"), life(-80)]],
                   params=[("HUMAN", 1, -1)]))
    return E


# ---- the nation file: events bound to one realm ----------------------------------------------

def nation_events(world):
    E = []
    nations = {n["nationID"]: n for n in world["nations"]}
    officers = {o["humanID"]: o for o in world["officers"]}
    texts = {
        1: ("The Imperial court holds a grand audience in ${castle1}.", "The old Emperor coughs through the audience."),
        2: ("Arventh's knights hold their spring muster at ${castle1}.", "The King rides out to hunt in the northern woods."),
        3: ("River barges crowd the quays of ${castle1}.", "The Duke's physicians shake their heads."),
        4: ("The League council meets in ${castle1} to count the year's profits.", "A rival guild bribes a councillor."),
        5: ("Snow closes the passes around ${castle1}. The soldiers drill in the cold.", "Marrowind's smiths forge new spears."),
        6: ("The Protector receives petitioners at ${castle1}.", "The Protector falls asleep in council."),
        7: ("Young nobles of Sundrath race their horses outside ${castle1}.", "The young lord dreams of conquest."),
        8: ("Pilgrims climb to the shrines above ${castle1}.", "Sundrath riders are seen on the ridge."),
        9: ("The fleet returns to ${castle1} with a rich cargo.", "A sea fog hides the harbour for a week."),
        10: ("Dunmere's walls at ${castle1} are mended with Kethra's silver.", "The old lord of Dunmere names his heirs."),
        11: ("The clans gather at ${castle1} to feast and boast.", "Two clan chiefs quarrel over a herd."),
        12: ("Border riders report to ${castle1} from the marches.", "Velmar sends a gift of horses."),
    }
    # Each realm's watchful neighbour (their castles share a road).
    # What the ruler's news asks of the player's officer: the first choice costs more and gives more.
    S1, S2 = "SELECT1", "SELECT2"
    questions = {
        1: ("The physicians want a costly remedy from the south. Will ${player} pay for it?",
            ["Pay for it", "Leave it to them"], [money(-120, S1), merit(80, S1), virtue(2, S1)], [luck(1, S2)]),
        2: ("The King asks ${player} to ride with the hunt. It is a hard ride.", ["Ride with him", "Stay behind"],
            [life(-60, S1), merit(60, S1), power(1, S1)], [intellect(1, S2)]),
        3: ("Shall ${player} send a healer of his own to the Duke, at his own cost?", ["Send a healer", "Wait"],
            [money(-80, S1), merit(60, S1), virtue(1, S1)], [luck(-1, S2)]),
        4: ("Will ${player} buy back the councillor's vote with his own coin?", ["Pay", "Expose the bribe"],
            [money(-150, S1), merit(80, S1)], [life(-40, S2), merit(30, S2), virtue(2, S2)]),
        5: ("The smiths are short of iron. Does ${player} give his own?", ["Give iron", "Keep it"],
            [money(-80, S1), soldiers(100, S1), merit(30, S1)], [money(20, S2)]),
        6: ("Will ${player} wake the Protector, or take the petitions himself?", ["Wake him", "Take the petitions"],
            [merit(20, S1), virtue(1, S1)], [life(-60, S2), economy(1, S2), merit(60, S2)]),
        7: ("The young lord asks who will ride at his side. Does ${player} volunteer?", ["Volunteer", "Hold back"],
            [life(-50, S1), power(1, S1), merit(60, S1)], [intellect(1, S2)]),
        8: ("Does ${player} lead the watch on the ridge through the night?", ["Lead the watch", "Sleep"],
            [life(-80, S1), merit(70, S1), power(1, S1)], [luck(-1, S2)]),
        9: ("Will ${player} take a boat out into the fog to find the overdue ships?", ["Take a boat", "Wait ashore"],
            [life(-90, S1), merit(80, S1), luck(1, S1)], [intellect(1, S2)]),
        10: ("The old lord asks ${player} to witness the naming of his heirs. The road is long.",
             ["Go to witness", "Send a letter"], [life(-40, S1), diplomacy(1, S1), merit(50, S1)],
             [money(-10, S2), merit(10, S2)]),
        11: ("Both chiefs want ${player} to judge the quarrel. Will he?", ["Judge it", "Stay out of it"],
             [life(-50, S1), diplomacy(2, S1), merit(40, S1)], [virtue(-1, S2)]),
        12: ("The horses need riders to break them. Will ${player} take the work?", ["Take it", "Leave it"],
             [life(-70, S1), power(1, S1), merit(50, S1)], [money(30, S2)]),
    }
    rivals = {1: 4, 2: 3, 3: 5, 5: 3, 4: 1, 8: 7, 11: 6, 7: 8, 6: 11}
    eid = 2000
    for n, nation in sorted(nations.items()):
        ruler = officers[nation["headID"]]
        capital = ruler["castleID"]
        member = {"MemberOfNation": -1, "NationID": n}
        court, omen = texts[n]
        # The capital's life, while the realm still holds it.
        E.append(turn(eid, 30, [narrate(court)], [[merit(30), luck(1)]],
                      [member, {"ControlCastle": capital, "NationID": n}], params=[("CASTLE", 1, capital)]))
        eid += 1
        # A word about the ruler, while he lives.
        question, choices, first, second = questions[n]
        E.append(turn(eid, 20, [narrate(omen), narrate(question, select=choices)], [first + second],
                      [member, {"NotPost": "MASTER"}, {"LiveHuman": ruler["humanID"]}, hp_at_least(200)]))
        eid += 1
        # An empty chair at court.
        E.append(turn(eid, 25, [narrate("The court of ${nation1} has no military commander. Eyes turn to the ablest soldiers."),
                                narrate("${player} is among them.")],
                      [[merit(80), power(1)]],
                      [member, {"EmptyPost": "MIL_COMMANDER", "NationID": n}, {"Post": "GUARDIAN"}],
                      params=[("NATION", 1, n)]))
        eid += 1
        if n in rivals:
            m = rivals[n]
            E.append(turn(eid, 25, [narrate("Spies report that ${nation1} is gathering troops on our border."),
                                    narrate("What does ${player} do?", select=["Drill the troops", "Send an envoy"])],
                          [[soldiers(100, "SELECT1"), power(1, "SELECT1"), diplomacy(2, "SELECT2"), merit(30, "SELECT2")]],
                          [member, {"LiveNation": m}], params=[("NATION", 1, m)]))
            eid += 1
    # The islanders' sea storm carries an officer without a castle of his own to a random harbour.
    kethra = 9
    E.append(turn(eid, 15, [narrate("A storm catches ${player}'s ship between the islands. It limps into a strange harbour.")],
                  [[act("MOVE_RANDOM_SELF_NATION", kethra, "Blown ashore", "MAGENTA"), life(-50)]],
                  [{"MemberOfNation": -1, "NationID": kethra}, {"Post": "NORMAL"}, hp_at_least(200)]))
    eid += 1
    # The rider of the old throne visits every realm still standing.
    E.append(turn(eid, 10, [narrate("A herald of the Lantern Throne's claimant arrives at the court of ${master}.")],
                  [[act("FLG_ON", HERALD_FLAG), diplomacy(1),
                    history("In ${year} the claimant's herald came to the court of ${master}.")]],
                  [{"LiveNation": -1}, SERVING, flag(205, True), flag(HERALD_FLAG, False)]))
    return E


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--res", default=os.path.join(ROOT, "res"))
    parser.add_argument("--scenario", default=os.path.join(ROOT, "data", "scenario1.json"))
    args = parser.parse_args()
    with open(args.scenario, encoding="utf-8") as f:
        world = json.load(f)
    items_by_rarity = {r: [i["itemID"] for i in world["items"] if i["rareRate"] == r] for r in range(1, 6)}
    import world as hand_written  # noqa: E402 (the hand-written lists beside this script)
    files = {
        "GameEventStory.json": story_events(world),
        "GameEvent.json": random_turn_events(world) + mission_events() + search_events(items_by_rarity),
        "GameEventSystem.json": system_events(items_by_rarity),
        "GameEventCommand.json": command_events(hand_written.REBEL_NAMES),
        "GameEventNation.json": nation_events(world),
    }
    for name, events in files.items():
        path = os.path.join(args.res, "Data", name)
        with open(path, "w", encoding="utf-8") as f:
            f.write("{\"root\": [\n")
            f.write(",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in events))
            f.write("\n]}\n")
        print(f"wrote {path}: {len(events)} events")


if __name__ == "__main__":
    main()
