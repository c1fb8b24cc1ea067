#!/usr/bin/env python3
"""Checks the shipped data against the rules the game code relies on: the scenario source, the
five event files, the skill file and the value sheet. Prints one line per broken rule, naming the
record, and exits non-zero when there is any.

Usage: check_events.py [--root DIR]
"""

import argparse
import json
import os
import re
import sys
from collections import Counter, defaultdict

EVENT_FILES = ["GameEventStory.json", "GameEvent.json", "GameEventSystem.json", "GameEventCommand.json",
               "GameEventNation.json"]
EVENT_TYPES = {"NONE", "COMMAND", "TURN", "NORMAL", "ENDING"}
SEARCH_SUBTYPES = {"NORMAL_SEARCH", "ROBBER_SEARCH"}
PARAM_TYPES = {"NATION": "nation", "CASTLE": "castle", "HUMAN": "human", "ITEM": "item"}
STATUS = {s + suffix for s in ("HP", "POWER", "DIPLOMACY", "INTELLECT", "ECONOMY", "LUCK", "GOOD_AND_EVIL",
                               "SOLDIER", "ALLEGIANCE", "JOB_EXP") for suffix in ("_UPPER", "_LOWER")}
POSTS = ["NORMAL", "GUARDIAN", "GOV_COMMANDER", "MIL_COMMANDER", "GOV_MINISTER", "MIL_MINISTER",
         "DIPLO_MINISTER", "MASTER"]
GRANTABLE = POSTS[1:7]
COMMANDER_AND_MINISTER_POSTS = POSTS[2:7]
EFFECTS = {"FLG_ON", "FLG_OFF", "HP", "POWER", "DIPLOMACY", "INTELLECT", "ECONOMY", "LUCK", "MONEY",
           "GOOD_AND_EVIL", "JOB_EXP", "GRANT_POST", "APPOINTMENT", "DISMISSAL", "HUMAN_RELATION", "BATTLE",
           "JOIN_VASSAL", "REBELLION", "GRANT_ITEM", "GRANT_CUSTOM_ITEM", "START_MISSION", "END_MISSION",
           "HISTORY_LOG", "DEATH", "ROUNIN", "SOLDIER", "MOVE", "MOVE_RANDOM_OTHER_NATION",
           "MOVE_RANDOM_SELF_NATION"}
SELECT_TYPES = {"NORMAL": 0, "SELECT1": 1, "SELECT2": 2, "SELECT3": 3}
COLORS = {"RED", "GREEN", "MAGENTA", "YELLOW", "WHITE", "BLACK"}
RANGES = {"SELF", "TARGET", "CASTLE", "NATION"}
GUARDIAN_KEYS = {"MISSION_GUARDIAN_MILITARY", "MISSION_GUARDIAN_ECONOMY"}
FIXED_PLACEHOLDERS = {"year", "month", "player", "guardian", "mil_minister", "gov_minister", "dip_minister", "master"}
CONDITION_KEYS = [  # deciding key, the other keys it reads, required ones
    ("BeginYear", {"BeginMonth", "EndYear", "EndMonth"}, {"BeginMonth", "EndYear", "EndMonth"}),
    ("Flg", {"NeedState"}, {"NeedState"}),
    ("Status", {"Value"}, {"Value"}),
    ("StayCastle", set(), set()),
    ("Post", set(), set()),
    ("NotPost", set(), set()),
    ("NowMission", {"MissionType"}, set()),
    ("EmptyPost", {"NationID"}, {"NationID"}),
    ("LiveHuman", set(), set()),
    ("LiveNation", set(), set()),
    ("ControlCastle", {"NationID"}, {"NationID"}),
    ("MemberOfNation", {"NationID"}, {"NationID"}),
    ("EmptyVassal", set(), set()),
]
# The commands whose costs the cost check reads and the commit charges with choice 0.
CHARGED_COMMAND_IDS = {50000, 50001, 50002, 50007, 50009, 50010, 50012, 50015, 50017, 50018, 50019}
REBELLION_STALE_KEYS = ["${master}", "${guardian}", "${mil_minister}", "${gov_minister}", "${dip_minister}"]
COMMAND_IDS = [50000, 50001, 50002, 50004, 50007, 50008, 50009, 50010, 50011, 50012, 50013, 50015, 50016,
               50017, 50018, 50019, 50020, 50021, 50022, 50023, 50024]
SYSTEM_IDS = [5000, 5001, 5002, 20100, 30000, 30001, 30002, 30003, 30004, 30005, 30006, 30050, 30051, 30052,
              30053, 30070, 30100, 30101, 30150]
OFFER_IDS = [30000, 30001, 30002, 30003, 30004, 30005]
SKILL_TARGETS = ["WAR_ATTACK_UP", "WAR_DEFENSE_UP", "HP_COST_DOWN", "ALLEGIANCE_UP", "DIPLOMACY_BONUS",
                 "ALALISYS_COST_DOWN", "EQUIP_EXP_UP", "DURABILITY_SAVE", "HP_REPAIR_BONUS", "RPG_BATTLE_ATK_UP",
                 "RPG_BATTLE_DEF_UP", "ITEM_GET_RATE_UP", "RPG_ALL_ATK_UP", "RPG_ALL_DEF_UP", "RPG_ALL_REPAIR",
                 "RPG_AVOID"]
MIN_TURN_EVENTS = 40
# Skill targets no rule reads (the siege never damages walls while a defender stands; nothing reads the other).
UNREAD_SKILL_TARGETS = {"DURABILITY_SAVE", "ITEM_GET_RATE_UP"}
# Officers alive every year of the scenario, by their life spans alone.
MIN_ALIVE = 150
# Search fights: the life they wait for, their enemies' level; the rare one at the officer's own level.
FIGHT_LIFE = 300
MAX_SEARCH_FIGHT_LEVEL = 10
MATCHED_FIGHT_LIFE = 800
MATCHED_FIGHT_RATE = 5
# Placeholders that name a post holder, with the post (None: the ruler himself).
POST_HOLDER_KEYS = {"${guardian}": "GUARDIAN", "${mil_minister}": "MIL_MINISTER", "${gov_minister}": "GOV_MINISTER",
                    "${dip_minister}": "DIPLO_MINISTER", "${master}": None}
# Fixed messages whose callers may leave a name out: a castle of no nation, a ruler without successor.
NAMES_THAT_CAN_BE_EMPTY = {30050: ["${nation2}"], 30051: ["${nation2}"], 30053: ["${human2}"]}
VASSAL_CANDIDATES = 20

SCENARIO_KEYS = {
    "scenario": ["scenarioID", "title", "beginYear", "beginMonth", "endYear", "endMonth", "description"],
    "nations": ["nationID", "name", "headID", "fame", "money", "point"],
    "officers": ["humanID", "masterID", "factionID", "parentID", "familyName", "firstName", "born", "death",
                 "power", "diplomacy", "intellect", "economy", "luck", "goodAndEvil", "militaryPower", "life",
                 "equipment", "equipmentLevel", "allegiance", "officialPay", "money", "equipItem1", "equipItem2",
                 "items", "state", "post", "personality", "skill", "castleID", "face"],
    "castles": ["castleID", "castleName", "durability", "maxDurability", "level", "town", "town1Level", "town2",
                "town2Level", "dissatisfaction", "population", "money", "taxRate", "tradeItemCount", "countryID",
                "nationID", "castleMasterID", "castleGraphic"],
    "roads": ["pathwayID", "cost", "castleID", "castleID2"],
    "relations": ["diplomacyID", "nationID", "nationID2", "value", "diplomacyState"],
    "countries": ["countryID", "name", "sea", "mine", "qualityOfSoldier"],
    "factions": ["factionID", "headHumanID"],
    "items": ["itemID", "name", "mixedID", "needCount", "maxCount", "rareRate", "price", "sellPrice", "attack",
              "defense", "repair", "plusAttack", "plusAttackType", "plusDefense", "plusDefenseType", "plusRepair",
              "plusRepairType", "graphic"],
}
ID_KEYS = {"nations": "nationID", "officers": "humanID", "castles": "castleID", "roads": "pathwayID",
           "relations": "diplomacyID", "countries": "countryID", "factions": "factionID", "items": "itemID"}


class Checker:
    def __init__(self):
        self.errors = []

    def err(self, where, text):
        self.errors.append(f"{where}: {text}")

    # ---- scenario ---------------------------------------------------------------------------

    def check_scenario(self, data, skill_ids):
        for kind, keys in SCENARIO_KEYS.items():
            if kind not in data:
                self.err("scenario", f'missing "{kind}"')
                return None
        for k in data:
            if k not in SCENARIO_KEYS:
                self.err("scenario", f'unknown top-level key "{k}"')
        for kind, keys in SCENARIO_KEYS.items():
            recs = [data[kind]] if kind == "scenario" else data[kind]
            for i, rec in enumerate(recs):
                where = kind if kind == "scenario" else f"{kind}[{i}] ({ID_KEYS[kind]} {rec.get(ID_KEYS[kind])})"
                if list(rec) != keys:
                    self.err(where, f"keys differ from the layout: {list(rec)}")
        head = data["scenario"]
        begin = head["beginYear"]
        if not (1 <= head["beginMonth"] <= 4 and 1 <= head["endMonth"] <= 4):
            self.err("scenario", "months must be 1 to 4")
        if not -32768 <= begin <= 32767:
            self.err("scenario", "beginYear must fit int16")

        ids = {}
        for kind, key in ID_KEYS.items():
            counts = Counter(r[key] for r in data[kind])
            for v, c in counts.items():
                if c > 1:
                    self.err(f"{kind} ({key} {v})", "duplicate id")
                if v <= 0:
                    self.err(f"{kind} ({key} {v})", "id must be > 0")
            ids[kind] = set(counts)
        if ids["castles"] != set(range(1, 56)):
            self.err("castles", "castle ids must be exactly 1 to 55")
        if not 10 <= len(data["nations"]) <= 14:
            self.err("nations", f"{len(data['nations'])} nations, expected 10 to 14")
        begin = data["scenario"]["beginYear"]
        at_start = sum(1 for o in data["officers"] if o["born"] <= begin)
        if not 200 <= at_start <= 300:
            self.err("officers", f"{at_start} officers born by the start, expected 200 to 300")

        officers = {o["humanID"]: o for o in data["officers"]}
        castles = {c["castleID"]: c for c in data["castles"]}
        nations = {n["nationID"]: n for n in data["nations"]}
        rulers = {n["headID"] for n in data["nations"]}
        masters = {c["castleMasterID"] for c in data["castles"] if c["castleMasterID"]}

        def rng(where, rec, key, lo, hi):
            if not lo <= rec[key] <= hi:
                self.err(where, f"{key} {rec[key]} outside {lo}..{hi}")

        for o in data["officers"]:
            w = f"officer {o['humanID']} ({o['firstName']})"
            if o["humanID"] >= 10000:
                self.err(w, "officer ids must be below 10000 (10000 and up are the vassal candidates)")
            if o["masterID"] and o["masterID"] not in nations:
                self.err(w, f"masterID {o['masterID']} names no nation")
            if o["castleID"] not in castles:
                self.err(w, f"castleID {o['castleID']} names no castle")
            if o["factionID"] and o["factionID"] not in ids["factions"]:
                self.err(w, f"factionID {o['factionID']} names no faction")
            if o["parentID"] and o["parentID"] not in officers:
                self.err(w, f"parentID {o['parentID']} names no officer")
            for key in ("equipItem1", "equipItem2"):
                if o[key] and o[key] not in ids["items"]:
                    self.err(w, f"{key} {o[key]} names no item")
                if o[key] and o[key] not in o["items"]:
                    self.err(w, f"{key} {o[key]} is not in the officer's items")
            for item in o["items"]:
                if item not in ids["items"]:
                    self.err(w, f"item {item} names no item")
            if o["skill"] and o["skill"] not in skill_ids:
                self.err(w, f"skill {o['skill']} is not in the skill file")
            for key in ("power", "diplomacy", "intellect", "economy", "luck", "goodAndEvil", "allegiance"):
                rng(w, o, key, 0, 100)
            rng(w, o, "life", 1, 1000)
            rng(w, o, "militaryPower", 0, 10000)
            rng(w, o, "equipment", 0, 3)
            rng(w, o, "equipmentLevel", 0, 100)
            rng(w, o, "face", 1, 43)
            rng(w, o, "money", 0, 999999)
            rng(w, o, "born", -32768, 32767)
            rng(w, o, "death", -32768, 32767)
            if o["born"] >= o["death"]:
                self.err(w, "born must be before death")
            if o["state"] != 1:
                self.err(w, f"state {o['state']}: officers start healthy (1)")
            if o["death"] <= begin:
                self.err(w, f"death {o['death']} is not after the first year {begin}: starts dead")
            if o["masterID"] == 0 and o["post"] != 0:
                self.err(w, "a masterless officer has post 0")
            if o["masterID"] and not 1 <= o["post"] <= 7:
                self.err(w, f"post {o['post']}: a serving officer has post 1 to 7")
            if o["masterID"] and begin - o["born"] < 16 and o["humanID"] not in rulers:
                self.err(w, "serves a nation below the age of 16 (the loader makes him masterless)")
            if o["post"] in (3, 4, 5, 6, 7) and o["humanID"] in masters:
                self.err(w, "a commander or minister who masters a castle loses his post to GUARDIAN")

        for n in data["nations"]:
            w = f"nation {n['nationID']} ({n['name']})"
            head = officers.get(n["headID"])
            if head is None:
                self.err(w, f"headID {n['headID']} names no officer")
            else:
                if head["masterID"] != n["nationID"]:
                    self.err(w, f"ruler {head['humanID']} does not serve the nation")
                if head["humanID"] in masters:
                    self.err(w, f"ruler {head['humanID']} masters a castle")
            rng(w, n, "money", 0, 9999999)
            if not any(c["nationID"] == n["nationID"] for c in data["castles"]):
                self.err(w, "holds no castle")

        for c in data["castles"]:
            w = f"castle {c['castleID']} ({c['castleName']})"
            for key in ("town", "town2"):
                rng(w, c, key, 0, 4)
            for key in ("taxRate", "dissatisfaction", "tradeItemCount"):
                rng(w, c, key, 0, 100)
            rng(w, c, "money", 0, 999999)
            if not 0 <= c["durability"] <= c["maxDurability"]:
                self.err(w, "durability must be 0 to maxDurability")
            if c["countryID"] not in ids["countries"]:
                self.err(w, f"countryID {c['countryID']} names no country")
            if c["nationID"] and c["nationID"] not in nations:
                self.err(w, f"nationID {c['nationID']} names no nation")
            m = c["castleMasterID"]
            if m:
                o = officers.get(m)
                if o is None:
                    self.err(w, f"castleMasterID {m} names no officer")
                elif o["masterID"] != c["nationID"] or not c["nationID"] or o["castleID"] != c["castleID"]:
                    self.err(w, f"master {m} must serve the castle's nation and stay at the castle")
        for m, c in Counter(c["castleMasterID"] for c in data["castles"] if c["castleMasterID"]).items():
            if c > 1:
                self.err(f"officer {m}", "masters more than one castle")

        adj = defaultdict(set)
        for r in data["roads"]:
            w = f"road {r['pathwayID']}"
            a, b = r["castleID"], r["castleID2"]
            if a not in castles or b not in castles or a == b:
                self.err(w, "must join two different existing castles")
            rng(w, r, "cost", 0, 10)
            adj[a].add(b)
            adj[b].add(a)
        seen, todo = set(), [min(castles)] if castles else []
        while todo:
            c = todo.pop()
            if c not in seen:
                seen.add(c)
                todo.extend(adj[c])
        for c in sorted(set(castles) - seen):
            self.err(f"castle {c}", "not reachable by roads from castle 1")

        pairs = set()
        for d in data["relations"]:
            w = f"relation {d['diplomacyID']}"
            if d["nationID"] not in nations or d["nationID2"] not in nations or d["nationID"] == d["nationID2"]:
                self.err(w, "must link two different existing nations")
            rng(w, d, "value", 0, 100)
            if d["diplomacyState"] not in (-1, 0, 1):
                self.err(w, "diplomacyState must be -1, 0 or 1")
            if (d["nationID"], d["nationID2"]) in pairs:
                self.err(w, "pair listed twice in the same order")
            pairs.add((d["nationID"], d["nationID2"]))
        if not any(d["diplomacyState"] == 1 for d in data["relations"]):
            self.err("relations", "no alliance")
        if not any(d["value"] <= 25 for d in data["relations"]):
            self.err("relations", "no enmity")

        for c in data["countries"]:
            w = f"country {c['countryID']} ({c['name']})"
            for key in ("sea", "mine", "qualityOfSoldier"):
                rng(w, c, key, 0, 100)
        for f in data["factions"]:
            w = f"faction {f['factionID']}"
            head = officers.get(f["headHumanID"])
            if head is None:
                self.err(w, f"head {f['headHumanID']} names no officer")
            elif head["factionID"] != f["factionID"]:
                self.err(w, "head does not belong to the faction")
        rarities = set()
        for it in data["items"]:
            w = f"item {it['itemID']} ({it['name']})"
            rng(w, it, "rareRate", 1, 5)
            for key in ("plusAttackType", "plusDefenseType", "plusRepairType"):
                rng(w, it, key, 0, 1)
            if it["mixedID"] and it["mixedID"] not in ids["items"]:
                self.err(w, "mixedID names no item")
            rarities.add(it["rareRate"])
        if rarities != {1, 2, 3, 4, 5}:
            self.err("items", f"rarities {sorted(rarities)}: every rarity 1 to 5 must be in the shop")
        neighbours = set()
        for r in data["roads"]:
            a, b = castles.get(r["castleID"], {}).get("nationID"), castles.get(r["castleID2"], {}).get("nationID")
            if a and b and a != b:
                neighbours |= {(a, b), (b, a)}
        return {"officers": set(officers), "castles": set(castles), "nations": set(nations), "items": ids["items"],
                "neighbours": neighbours}

    # ---- the world in play ------------------------------------------------------------------

    def check_world(self, data, refs, reserved_names):
        """What only shows in play: feuds and alliances across no border, names two officers share, a ruling
        house in another realm, a castle that lies outside the province it is named after, a world that
        empties before the scenario ends."""
        nations = {n["nationID"]: n for n in data["nations"]}
        for d in data["relations"]:
            a, b = d["nationID"], d["nationID2"]
            if a not in nations or b not in nations:
                continue
            kind = "an alliance" if d["diplomacyState"] == 1 else "a feud" if d["value"] < 30 else None
            if kind and (a, b) not in refs["neighbours"]:
                self.err(f"relation {d['diplomacyID']}",
                         f"{kind} between {nations[a]['name']} and {nations[b]['name']}, whose castles share no road")
        officers = data["officers"]
        by_id = {o["humanID"]: o for o in officers}
        lives = defaultdict(list)
        for o in officers:
            w = f"officer {o['humanID']} ({o['familyName']} {o['firstName']})"
            if o["firstName"] in reserved_names:
                self.err(w, f'first name "{o["firstName"]}" is also a vassal candidate\'s')
            for other in lives[o["firstName"]]:
                if other["born"] < o["death"] and o["born"] < other["death"]:
                    self.err(w, f'first name "{o["firstName"]}" is shown for officer {other["humanID"]} too, '
                                "and their lives overlap")
                    break
            lives[o["firstName"]].append(o)
        houses = {}
        for n in data["nations"]:
            if n["headID"] in by_id:
                houses[by_id[n["headID"]]["familyName"]] = n["nationID"]

        for o in officers:
            house = houses.get(o["familyName"])
            # A child without a lord yet bears his parent's name.
            inherited = by_id.get(o["parentID"], {}).get("familyName") == o["familyName"]
            if house and o["masterID"] != house and not (o["masterID"] == 0 and inherited):
                self.err(f"officer {o['humanID']} ({o['familyName']} {o['firstName']})",
                         f"bears the name of the ruling house of {nations[house]['name']} but does not serve it")
        countries = {c["countryID"]: c["name"] for c in data["countries"]}
        for c in data["castles"]:
            for cid, name in countries.items():
                a, b = c["castleName"], name
                named = a == b or a.startswith(b + " ") or b.startswith(a + " ")
                if named and c["countryID"] != cid:
                    self.err(f"castle {c['castleID']} ({a})",
                             f"named like the province {b} but lies in {countries.get(c['countryID'], '?')}")
        begin, end = data["scenario"]["beginYear"], data["scenario"]["endYear"]
        for year in range(begin, end + 1):
            alive = sum(1 for o in officers if o["born"] <= year < o["death"] and o["state"] == 1)
            if alive < MIN_ALIVE:
                self.err(f"year {year}", f"{alive} officers alive by their life spans, expected at least {MIN_ALIVE}")
                break
        for n in data["nations"]:
            if not any(o["parentID"] == n["headID"] for o in officers):
                self.err(f"nation {n['nationID']} ({n['name']})", "the ruler has no child to succeed him")

    def check_play_texts(self, files, refs):
        """Texts as a player reads them: who they name, and what a choice or a fight asks of him."""
        for name, doc in files.items():
            for e in doc.get("root", []):
                if isinstance(e.get("ID"), int):
                    self.check_play_text(f"event {e['ID']} ({name})", e, refs)

    def check_play_text(self, w, e, refs):
        happen = e.get("Happen", [])
        pages = e.get("Message", [])
        texts = []
        for p in pages:
            value = p.get("Value", "")
            texts += [p.get("Name", "")] + (value if isinstance(value, list) else [value])
        texts = [t for t in texts if isinstance(t, str)]
        posts = [c["Post"] for c in happen if "Post" in c]
        serving = any(c.get("MemberOfNation") == -1 for c in happen) or any(p in POSTS for p in posts)

        def excluded(post):
            return {"NotPost": post} in happen or any(p in POSTS and p != post for p in posts)

        eid = e.get("ID")
        if e.get("Type") in ("TURN", "NORMAL") and not 0 <= eid <= 999 and eid not in OFFER_IDS:
            for key, post in POST_HOLDER_KEYS.items():
                if not any(key in t for t in texts):
                    continue
                if not serving:
                    self.err(w, f'"{key}" names nobody for an officer without a lord; needs a post or MemberOfNation')
                # A vacant post names the ruler, so the ruler is excluded with the holder.
                for need in ([post] if post else []) + ["MASTER"]:
                    if key == "${guardian}" and need != "MASTER" or not any("${player}" in t for t in texts):
                        continue
                    if not excluded(need):
                        self.err(w, f'"{key}" would name the player\'s officer himself; needs NotPost {need}')
            if "${guardian}" in " ".join(texts) and "NORMAL" not in posts:
                self.err(w, 'only a NORMAL officer has a guardian; "${guardian}" needs {"Post": "NORMAL"}')
        for key in NAMES_THAT_CAN_BE_EMPTY.get(eid, []):
            if any(key in t for t in texts):
                self.err(w, f'"{key}" can be empty when this message is shown')
        results = [a for g in e.get("Result", []) for a in g]
        for a in results:
            if a.get("EffectType") == "HISTORY_LOG" and a.get("Value2") == "MESSAGE" and "${year}" not in str(a.get("Value")):
                self.err(w, 'a history entry of type "MESSAGE" shows no date of its own; its text needs "${year}"')
        if e.get("Type") == "TURN" and any(a.get("EffectType") == "HISTORY_LOG" for a in results):
            sets = {a.get("Value") for a in results if a.get("EffectType") == "FLG_ON"}
            if not any(c.get("Flg") in sets and c.get("NeedState") == "OFF" for c in happen):
                self.err(w, "writes the play history every time it is drawn; guard it by a flag it sets")
        if any(p.get("Type") == "MESSAGE_WITH_SELECTABLE" for p in pages) and eid not in OFFER_IDS + [30006]:
            def chosen(sel):
                return sorted(json.dumps({k: v for k, v in a.items() if k != "SelectType"}, sort_keys=True)
                              for a in results if a.get("SelectType") == sel and a.get("EffectType"))
            if chosen("SELECT1") == chosen("SELECT2"):
                self.err(w, "the choices do the same; a question must offer a choice")
        if e.get("SubType") in SEARCH_SUBTYPES:
            guard = max([c.get("Value", 0) for c in happen if c.get("Status") == "HP_UPPER"] or [0])
            for a in results:
                if a.get("EffectType") != "BATTLE":
                    continue
                level = a.get("Value", 0)
                if level == 0:
                    if guard < MATCHED_FIGHT_LIFE or e.get("HappenRate", 100) > MATCHED_FIGHT_RATE:
                        self.err(w, f"a fight against the officer's own level needs HP_UPPER {MATCHED_FIGHT_LIFE} "
                                    f"and a HappenRate of at most {MATCHED_FIGHT_RATE}")
                elif not 1 <= level <= MAX_SEARCH_FIGHT_LEVEL or guard < FIGHT_LIFE:
                    self.err(w, f"a search fight has a level of 1 to {MAX_SEARCH_FIGHT_LEVEL} and needs HP_UPPER "
                                f"{FIGHT_LIFE}: a lost fight ends the officer's life")
        if eid == 20100:
            for gi, g in enumerate(e.get("Result", [])):
                if not any(a.get("EffectType") == "HISTORY_LOG" and a.get("Value2") == "RPGBATTLE_WIN" for a in g):
                    self.err(f"event 20100 group {gi}", 'needs a HISTORY_LOG of type "RPGBATTLE_WIN"')
        if eid is not None and 2000 <= eid < 3000 and any("border" in t for t in texts):
            member = [c.get("NationID") for c in happen if c.get("MemberOfNation") == -1]
            other = [p.get("Value") for p in e.get("Param", []) if p.get("Type") == "NATION"]
            for a in member:
                for b in other:
                    if (a, b) not in refs["neighbours"]:
                        self.err(w, f"speaks of the border of nations {a} and {b}, whose castles share no road")

    # ---- skills -----------------------------------------------------------------------------

    def check_skills(self, doc):
        ids = set()
        targets = set()
        vassal = False
        for i, s in enumerate(doc.get("root", [])):
            w = f"skill[{i}] (ID {s.get('ID')})"
            for key, typ in (("ID", int), ("Name", str), ("Type", str), ("Target", str), ("Message", str),
                             ("ShortMessage", str), ("Value", int)):
                if not isinstance(s.get(key), typ):
                    self.err(w, f'"{key}" missing or of the wrong type')
            if s.get("ID") in ids:
                self.err(w, "duplicate id")
            ids.add(s.get("ID"))
            if s.get("Type") not in ("NORMAL", "VASSAL"):
                self.err(w, f'Type "{s.get("Type")}" is neither NORMAL nor VASSAL')
            vassal |= s.get("Type") == "VASSAL"
            if s.get("Target") not in SKILL_TARGETS:
                self.err(w, f'Target "{s.get("Target")}" is not a target word')
            if s.get("Target") in UNREAD_SKILL_TARGETS:
                self.err(w, f'no rule applies the target {s.get("Target")}: its promise is never kept')
            targets.add(s.get("Target"))
        for t in SKILL_TARGETS:
            if t not in targets and t not in UNREAD_SKILL_TARGETS:
                self.err("skills", f"no skill for target {t}")
        if not vassal:
            self.err("skills", 'no skill of Type "VASSAL"')
        return ids

    # ---- events -----------------------------------------------------------------------------

    def check_events(self, files, refs):
        events = []
        for name, doc in files.items():
            root = doc.get("root")
            if not isinstance(root, list):
                self.err(name, 'no "root" array')
                continue
            for e in root:
                events.append((name, e))
        by_id = {}
        for name, e in events:
            eid = e.get("ID")
            if not isinstance(eid, int):
                self.err(name, f"event without an integer ID: {str(e)[:60]}")
                continue
            if eid in by_id:
                self.err(f"event {eid}", f"defined twice ({by_id[eid][0]} and {name})")
            else:
                by_id[eid] = (name, e)
        for name, e in events:
            if isinstance(e.get("ID"), int):
                self.check_event(f"event {e['ID']} ({name})", e, refs)

        nation_ids = sorted(refs["nations"])
        max_nation = max(nation_ids) if nation_ids else 0
        fixed = SYSTEM_IDS + COMMAND_IDS + [0] + nation_ids
        for eid in fixed:
            if eid not in by_id:
                self.err(f"event {eid}", "fixed event missing")
        for eid, (name, e) in by_id.items():
            w = f"event {eid} ({name})"
            if 1 <= eid <= 999 and eid not in nation_ids:
                self.err(w, "ids 1 to 999 are kept for opening events (nation ids)")
            if eid == max_nation + 1:
                self.err(w, "id of the next rebel nation: it would become that nation's opening event")
            if eid in fixed and (e.get("Type") == "TURN" or e.get("SubType") in SEARCH_SUBTYPES):
                self.err(w, "a fixed event must not be drawn as a monthly or search event")

        get = lambda i: by_id[i][1] if i in by_id else None
        for n in [0] + nation_ids:
            e = get(n)
            if e:
                self.check_opening(f"event {n}", e)
        for eid in COMMAND_IDS:
            e = get(eid)
            if e:
                self.check_command(f"event {eid}", e)
        for eid in OFFER_IDS:
            e = get(eid)
            if e:
                self.check_offer(f"event {eid}", e)
        self.check_special(get, refs)

        turns = [e for _, e in events if e.get("Type") == "TURN"]
        if len(turns) < MIN_TURN_EVENTS:
            self.err("events", f"{len(turns)} TURN events, expected at least {MIN_TURN_EVENTS}")
        mission_keys = set()
        for eid in (30100, 30101):
            e = get(eid)
            for group in (e or {}).get("Result", []):
                for a in group:
                    if a.get("EffectType") == "START_MISSION":
                        mission_keys.add(a.get("Value"))
                        break
        for key in sorted(k for k in mission_keys if isinstance(k, str)):
            if not any(self.completes(e, key) for e in turns):
                self.err(f"mission {key}", "no TURN event completes it (NowMission TRUE, MissionType, END_MISSION)")
        guardian = [e for e in turns if e.get("SubType") == "GUARDIAN_MISSION"]
        for key in sorted(GUARDIAN_KEYS):
            if not any({"NowMission": "TRUE", "MissionType": key} in e.get("Happen", []) for e in guardian):
                self.err(f"guardian order {key}", "no GUARDIAN_MISSION event settles it")
        for e in guardian:
            self.check_guardian_mission(f"event {e['ID']}", e)
        for sub in sorted(SEARCH_SUBTYPES):
            found = [e for _, e in events if e.get("Type") == "NORMAL" and e.get("SubType") == sub]
            if not any(not e.get("Happen") and e.get("HappenRate", 100) > 0 and not self.has_effect(e, "JOIN_VASSAL")
                       for e in found):
                self.err(f"search {sub}", "no event of this subtype can always happen")

    @staticmethod
    def has_effect(e, effect):
        return any(a.get("EffectType") == effect for g in e.get("Result", []) for a in g)

    @staticmethod
    def completes(e, key):
        return ({"NowMission": "TRUE", "MissionType": key} in e.get("Happen", [])
                and any(a.get("EffectType") == "END_MISSION" for g in e.get("Result", []) for a in g))

    def check_event(self, w, e, refs):
        for key in e:
            if key not in ("ID", "Type", "SubType", "HappenRate", "Param", "Happen", "Message", "Result"):
                self.err(w, f'unknown key "{key}"')
        if e.get("Type") not in EVENT_TYPES:
            self.err(w, f'Type "{e.get("Type")}" is not an event type')
        rate = e.get("HappenRate", 100)
        if not isinstance(rate, int) or rate < 0:
            self.err(w, "HappenRate must be a non-negative integer")
        for key, typ in (("Happen", list), ("Message", list), ("Result", list)):
            if not isinstance(e.get(key), typ):
                self.err(w, f'"{key}" missing or not an array')
                return
        params = {}
        for p in e.get("Param", []):
            if set(p) != {"Type", "ID", "Value"} or p["Type"] not in PARAM_TYPES or not isinstance(p["ID"], int) \
                    or p["ID"] < 1 or not isinstance(p["Value"], int):
                self.err(w, f"bad parameter {p}")
                continue
            kind = PARAM_TYPES[p["Type"]]
            ref = {"nation": "nations", "castle": "castles", "human": "officers", "item": "items"}[kind]
            if p["Value"] != -1 and p["Value"] not in refs[ref]:
                self.err(w, f"parameter {p} names no {kind}")
            params[(kind, p["ID"])] = p

        for c in e["Happen"]:
            self.check_condition(w, c, refs)
        if not e["Message"]:
            self.err(w, "has no page")
        texts = []
        for i, p in enumerate(e["Message"]):
            pw = f"{w} page {i}"
            if p.get("Type") not in ("MESSAGE", "MESSAGE_WITH_SELECTABLE"):
                self.err(pw, f'Type "{p.get("Type")}"')
            v = p.get("Value")
            if isinstance(v, list):
                if len(v) != 2 or not all(isinstance(s, str) for s in v):
                    self.err(pw, "Value array must hold two strings")
                texts += [s for s in v if isinstance(s, str)]
            elif isinstance(v, str):
                texts.append(v)
            else:
                self.err(pw, "Value must be a string or two strings")
            if not isinstance(p.get("Face"), int):
                self.err(pw, "Face must be an integer")
            elif p["Face"] < -1 and ("human", -p["Face"] - 1) not in params:
                self.err(pw, f"Face {p['Face']} shows an officer of the option list; give a HUMAN parameter")
            if p.get("Type") == "MESSAGE_WITH_SELECTABLE":
                sel = p.get("Selector")
                if not isinstance(sel, list) or not 2 <= len(sel) <= 3:
                    self.err(pw, "a choice page needs two or three selectors")
                if i != len(e["Message"]) - 1:
                    self.err(pw, "only the last page may offer a choice")
            texts.append(p.get("Name", ""))
        last = e["Message"][-1] if e["Message"] else {}
        choices = len(last.get("Selector", [])) if last.get("Type") == "MESSAGE_WITH_SELECTABLE" else 0

        if not e["Result"]:
            self.err(w, "has no result group (give one empty group for a message)")
        for gi, group in enumerate(e["Result"]):
            gw = f"{w} group {gi}"
            if not isinstance(group, list):
                self.err(gw, "not an array")
                continue
            lines = Counter()
            for a in group:
                if "HappenRate" in a:
                    if not isinstance(a["HappenRate"], int) or a["HappenRate"] < 0:
                        self.err(gw, "group weight must be a non-negative integer")
                    continue
                self.check_action(gw, e, a, refs, choices)
                if a.get("Template"):
                    texts.append(a["Template"])
                    lines[SELECT_TYPES.get(a.get("SelectType", "NORMAL"), 0)] += 1
            for s in range(0, max(choices, 0) + 1):
                shown = lines[0] + (lines[s] if s else 0)
                if shown > 4:
                    self.err(gw, f"{shown} result lines for choice {s}; at most four are shown")
        if e.get("Type") == "TURN" or e.get("SubType") in SEARCH_SUBTYPES:
            self.check_life_guard(w, e)
        for t in texts:
            for ph in re.findall(r"\$\{([a-z_]+?)(\d*)\}", t):
                name, num = ph
                if num:
                    if name not in PARAM_TYPES.values():
                        self.err(w, f"unknown placeholder ${{{name}{num}}}")
                    elif (name, int(num)) not in params:
                        self.err(w, f"placeholder ${{{name}{num}}} has no parameter")
                elif name not in FIXED_PLACEHOLDERS:
                    self.err(w, f"unknown placeholder ${{{name}}}")
            if re.search(r"\$\{(?![a-z_]+\d*\})", t):
                self.err(w, f"malformed placeholder in {t!r}")

    def check_life_guard(self, w, e):
        """A monthly or search event is applied without a cost check: a life loss must be guarded
        by a life condition, or it can end the game."""
        worst = Counter()
        for g in e.get("Result", []):
            for a in g:
                if a.get("EffectType") == "HP" and isinstance(a.get("Value"), int) and a["Value"] < 0:
                    worst[a.get("SelectType", "NORMAL")] = max(worst[a.get("SelectType", "NORMAL")], -a["Value"])
        loss = worst["NORMAL"] + max([worst[s] for s in ("SELECT1", "SELECT2", "SELECT3")] + [0])
        if not loss or self.has_effect(e, "BATTLE"):
            return
        guard = max([c["Value"] for c in e.get("Happen", []) if c.get("Status") == "HP_UPPER"] + [0])
        if guard <= loss:
            self.err(w, f"a life loss of {loss} needs the condition HP_UPPER above {loss}")

    def check_condition(self, w, c, refs):
        kind = next((k for k, _, _ in CONDITION_KEYS if k in c), None)
        if kind is None:
            self.err(w, f"condition {c} has no deciding key")
            return
        _, others, required = next(row for row in CONDITION_KEYS if row[0] == kind)
        for key in required:
            if key not in c:
                self.err(w, f'condition {c} lacks "{key}"')
        for key in c:
            if key != kind and key not in others:
                self.err(w, f'condition {c}: key "{key}" is not read with "{kind}"')
        if kind == "StayCastle":
            self.err(w, "StayCastle never holds; do not use it")
        elif kind == "BeginYear":
            if c["BeginYear"] != c.get("EndYear"):
                self.err(w, f"date window {c} spans several years; it would hold in no month of its first and last year")
            if not (1 <= c.get("BeginMonth", 0) <= c.get("EndMonth", 0) <= 4):
                self.err(w, f"date window {c}: months must be 1 to 4, in order")
        elif kind == "Flg":
            if not isinstance(c["Flg"], int) or c.get("NeedState") not in ("ON", "OFF"):
                self.err(w, f"flag condition {c}")
        elif kind == "Status":
            if c["Status"] not in STATUS or not isinstance(c.get("Value"), int):
                self.err(w, f"status condition {c}")
        elif kind in ("Post", "NotPost"):
            # "NONE" is no post word: it reads as post 0, the post of an officer without a lord.
            if c[kind] not in POSTS and c[kind] != "NONE":
                self.err(w, f"post condition {c}")
        elif kind == "NowMission":
            if c["NowMission"] not in ("TRUE", "FALSE") or not isinstance(c.get("MissionType", ""), str):
                self.err(w, f"mission condition {c}")
        elif kind == "EmptyPost":
            if c["EmptyPost"] not in COMMANDER_AND_MINISTER_POSTS:
                self.err(w, f"EmptyPost {c['EmptyPost']!r} always holds; name a commander or minister post")
            if c.get("NationID") not in refs["nations"]:
                self.err(w, f"EmptyPost needs a fixed existing nation id: {c}")
        elif kind == "LiveHuman":
            if c["LiveHuman"] != -1 and c["LiveHuman"] not in refs["officers"]:
                self.err(w, f"LiveHuman {c['LiveHuman']} names no officer")
        elif kind == "LiveNation":
            if c["LiveNation"] != -1 and c["LiveNation"] not in refs["nations"]:
                self.err(w, f"LiveNation {c['LiveNation']} names no nation")
        elif kind == "ControlCastle":
            if c["ControlCastle"] not in refs["castles"]:
                self.err(w, f"ControlCastle {c['ControlCastle']} names no castle")
            if c.get("NationID") != -1 and c.get("NationID") not in refs["nations"]:
                self.err(w, f"ControlCastle nation {c.get('NationID')} names no nation")
        elif kind == "MemberOfNation":
            if c["MemberOfNation"] != -1 and c["MemberOfNation"] not in refs["officers"]:
                self.err(w, f"MemberOfNation {c['MemberOfNation']} names no officer")
            if c.get("NationID") != -1 and c.get("NationID") not in refs["nations"]:
                self.err(w, f"MemberOfNation nation {c.get('NationID')} names no nation, so it never holds")

    def check_action(self, w, e, a, refs, choices):
        for key in a:
            if key not in ("SelectType", "EffectType", "TargetID", "Value", "Value2", "Color", "Template",
                           "EffectRange"):
                self.err(w, f'unknown action key "{key}"')
        effect = a.get("EffectType")
        if effect is not None and effect not in EFFECTS:
            self.err(w, f'EffectType "{effect}"')
        sel = a.get("SelectType", "NORMAL")
        if sel not in SELECT_TYPES:
            self.err(w, f'SelectType "{sel}"')
        elif SELECT_TYPES[sel] > choices:
            # A cost that only the command cost check reads may sit on a choice no command offers.
            cost_marker = e.get("Type") == "COMMAND" and effect in ("HP", "MONEY") and isinstance(a.get("Value"), int) \
                and a["Value"] < 0
            if not cost_marker:
                self.err(w, f"action {a} belongs to choice {SELECT_TYPES[sel]} that the last page does not offer")
        if a.get("Color", "WHITE") not in COLORS:
            self.err(w, f'Color "{a.get("Color")}"')
        rng = a.get("EffectRange", "SELF")
        if rng not in RANGES:
            self.err(w, f'EffectRange "{rng}"')
        value = a.get("Value")
        if "Value" in a and not isinstance(value, (int, str)):
            self.err(w, f"Value {value!r} must be an integer or a string")
        if effect == "DEATH" and rng != "TARGET":
            self.err(w, "DEATH on a range that can hold the player's officer")
        if effect == "DEATH" and rng == "TARGET" and a.get("TargetID") not in refs["officers"]:
            self.err(w, "DEATH must target a fixed officer of the scenario")
        if effect in ("GRANT_ITEM", "GRANT_CUSTOM_ITEM") and value not in refs["items"]:
            self.err(w, f"{effect} {value!r} names no item")
        if effect == "GRANT_POST" and value not in GRANTABLE:
            self.err(w, f"GRANT_POST {value!r} grants nothing")
        if effect in ("START_MISSION", "REBELLION") and (not isinstance(value, str) or not value):
            self.err(w, f"{effect} needs its text in Value")
        if effect == "REBELLION" and isinstance(value, str) and any(not n.strip() for n in value.split(",")):
            self.err(w, "REBELLION names must all be non-empty")
        if effect == "HISTORY_LOG" and (not isinstance(value, str) or not isinstance(a.get("Value2"), str)):
            self.err(w, "HISTORY_LOG needs the text in Value and the entry type in Value2")
        if effect == "MOVE" and value not in refs["castles"]:
            self.err(w, f"MOVE {value!r} names no castle")
        if effect in ("MOVE_RANDOM_OTHER_NATION", "MOVE_RANDOM_SELF_NATION") and value not in refs["nations"]:
            self.err(w, f"{effect} {value!r} names no nation")
        if effect == "BATTLE" and (not isinstance(value, int) or value < 0):
            self.err(w, "BATTLE needs the enemy level (0 = derive it) in Value")
        if effect in ("FLG_ON", "FLG_OFF") and not isinstance(value, int):
            self.err(w, f"{effect} needs a flag number")
        if effect == "JOIN_VASSAL" and {"EmptyVassal": 0} not in e.get("Happen", []):
            self.err(w, 'a JOIN_VASSAL event should carry {"EmptyVassal": 0}')
        if effect in ("JOIN_VASSAL", "BATTLE") and e.get("SubType") not in SEARCH_SUBTYPES:
            self.err(w, f"{effect} works only in search events")

    def check_opening(self, w, e):
        if e.get("Type") == "TURN":
            self.err(w, "an opening event must not be a TURN event")
        flags = [c["Flg"] for c in e.get("Happen", []) if "Flg" in c and c.get("NeedState") == "OFF"]
        sets = {a.get("Value") for g in e.get("Result", [])[:1] for a in g
                if a.get("EffectType") == "FLG_ON" and a.get("SelectType", "NORMAL") == "NORMAL"}
        if not any(f in sets for f in flags):
            self.err(w, "an opening event must be guarded by a flag it sets (shown after every continue)")

    def check_command(self, w, e):
        if e.get("Type") != "COMMAND":
            self.err(w, "a command event has Type COMMAND")
        if any(p.get("Type") == "MESSAGE_WITH_SELECTABLE" for p in e.get("Message", [])):
            self.err(w, "a command applies choice 0 only; no choice pages")
        eid = e["ID"]
        groups = e.get("Result", [])
        effects = [{a.get("EffectType") for a in g} for g in groups]
        if eid == 50007:
            if len(groups) != 2:
                self.err(w, "the rebellion needs exactly two groups: 0 success, 1 failure")
            elif "REBELLION" not in effects[0]:
                self.err(w, "group 0 of the rebellion needs a REBELLION action")
            # The pages are shown after the outcome: the lord and his office holders are then the rebel's
            # own, or nobody.
            for page in e.get("Message", []):
                texts = [page.get("Name", ""), page.get("Value", "")] + list(page.get("Selector", []))
                for key in REBELLION_STALE_KEYS:
                    if any(key in t for t in texts if isinstance(t, str)):
                        self.err(w, f'the rebellion\'s pages come after the outcome; "{key}" names nobody then')
        if eid in CHARGED_COMMAND_IDS:
            for g in groups:
                for a in g:
                    cost = a.get("EffectType") in ("HP", "MONEY") and isinstance(a.get("Value"), int) \
                        and a["Value"] < 0
                    if cost and a.get("SelectType", "NORMAL") != "NORMAL":
                        self.err(w, "a command charges choice 0 only; its costs are NORMAL actions")
        if eid == 50008 and e.get("Happen"):
            self.err(w, "the move event is tested for computer moves with the player's officer; keep no conditions")
        need = {50020: "APPOINTMENT", 50021: "DISMISSAL", 50022: "GRANT_POST", 50023: "GRANT_POST",
                50024: "GRANT_POST"}.get(eid)
        if need and not all(need in g for g in effects):
            self.err(w, f"every group needs a {need} action")

    def check_offer(self, w, e):
        last = e.get("Message", [{}])[-1]
        if last.get("Type") != "MESSAGE_WITH_SELECTABLE" or len(last.get("Selector", [])) != 2:
            self.err(w, "a post offer ends with a choice of two (1 = accept)")

    def check_special(self, get, refs):
        def params(eid):
            e = get(eid)
            return {(p["Type"], p["ID"], p["Value"]) for p in (e or {}).get("Param", [])}

        e = get(30006)
        if e:
            if ("NATION", 1, -1) not in params(30006):
                self.err("event 30006", 'needs the parameter NATION 1 -1 for "${nation1}"')
            self.check_offer("event 30006", e)
        for eid in (30100, 30101):
            e = get(eid)
            if not e:
                continue
            for p in (("HUMAN", 1, -1), ("CASTLE", 1, -1)):
                if p not in params(eid):
                    self.err(f"event {eid}", f"needs the parameter {p}")
            if any(p.get("Type") == "MESSAGE_WITH_SELECTABLE" for p in e["Message"]):
                self.err(f"event {eid}", "the mission starts whatever is chosen; offer no choice")
            for gi, g in enumerate(e["Result"]):
                starts = [a for a in g if a.get("EffectType") == "START_MISSION"]
                if not starts or not isinstance(starts[0].get("Value"), str) or not starts[0]["Value"]:
                    self.err(f"event {eid} group {gi}", "needs a START_MISSION action with the mission key")
        e = get(30150)
        if e:
            if ("CASTLE", 1, -1) not in params(30150):
                self.err("event 30150", "needs the parameter CASTLE 1 -1")
            for gi, g in enumerate(e["Result"]):
                keys = [a.get("Value") for a in g if a.get("EffectType") == "START_MISSION"]
                if not keys or keys[0] not in GUARDIAN_KEYS:
                    self.err(f"event 30150 group {gi}", "needs START_MISSION with a guardian order key")
        e = get(30053)
        if e:
            for p in (("NATION", 1, -1), ("HUMAN", 1, -1), ("HUMAN", 2, -1)):
                if p not in params(30053):
                    self.err("event 30053", f"needs the parameter {p}")
        for eid, need in ((30050, [("NATION", 1, -1), ("NATION", 2, -1), ("CASTLE", 1, -1)]),
                          (30051, [("NATION", 1, -1), ("NATION", 2, -1), ("CASTLE", 1, -1)]),
                          (30052, [("NATION", 1, -1)])):
            for p in need:
                if get(eid) and p not in params(eid):
                    self.err(f"event {eid}", f"needs the parameter {p}")
        e = get(20100)
        if e:
            if ("ITEM", 1, -1) not in params(20100):
                self.err("event 20100", "needs the parameter ITEM 1 -1")
            for gi, g in enumerate(e["Result"]):
                acts = [a for a in g if "HappenRate" not in a]
                if not acts or acts[-1].get("EffectType") not in ("GRANT_ITEM", "GRANT_CUSTOM_ITEM"):
                    self.err(f"event 20100 group {gi}", "the item action must be the last action")

    def check_guardian_mission(self, w, e):
        if len(e.get("Result", [])) != 2:
            self.err(w, "a GUARDIAN_MISSION event needs exactly two groups: 0 success, 1 failure")
        if {"Post": "GUARDIAN"} not in e.get("Happen", []):
            self.err(w, 'a GUARDIAN_MISSION event needs {"Post": "GUARDIAN"}')
        if not any(c.get("NowMission") == "TRUE" and c.get("MissionType") in GUARDIAN_KEYS for c in e.get("Happen", [])):
            self.err(w, "a GUARDIAN_MISSION event needs NowMission TRUE with a guardian order key")
        if len(e.get("Result", [])) == 2 and any(a.get("EffectType") == "END_MISSION" for a in e["Result"][1]):
            self.err(w, "END_MISSION in the failure group would count an unfulfilled order as cleared")

    # ---- value sheet ------------------------------------------------------------------------

    def check_values(self, doc):
        nodes = {}
        for c in doc.get("root", {}).get("children", []):
            if c.get("kind") != "node" or not isinstance(c.get("userData"), str):
                self.err("value sheet", f"node {c.get('name')} must be a plain node with userData")
            nodes[c.get("name")] = c.get("userData", "")
        lengths = {"HumanAvgStatus": 7, "HumanEquip": 4, "HumanPost": 9, "Build": 5, "CommandError": 8,
                   "CommandDescription": 26, "ConnectErrorDescription": 2, "PurchaseDescription": 3,
                   "NotificationName": 6, "MissionDescription": 4, "AchivementName": 15,
                   "AchivementDescription": 15, "WarPolicy": 4, "TradeDescription": 2, "DiplomacyTemplate": 5,
                   "AlianceLimitTemplate": 2, "HistoryDescription": 4, "CastleDetailIconName": 10,
                   "VassalMaleName": VASSAL_CANDIDATES, "VassalFeMaleName": VASSAL_CANDIDATES}
        lists = {}
        for name, n in lengths.items():
            if name not in nodes:
                self.err("value sheet", f'no list "{name}"')
                continue
            items = nodes[name].split(",")
            lists[name] = items
            if len(items) < n:
                self.err(f'value sheet "{name}"', f"{len(items)} entries, needs {n}")
            if any(not i for i in items):
                self.err(f'value sheet "{name}"', "an empty entry")
        marks = lambda t: re.findall(r"%[ds]", t)
        for name in ("AgeTemplate", "AchieveGetDescription", "TweetDescription"):
            if name not in nodes:
                self.err("value sheet", f'no template "{name}"')
        want = {
            "AgeTemplate": ["%d", "%d"],
            "AchieveGetDescription": ["%s"],
            "TweetDescription": ["%s"] + ["%d"] * 7,
        }
        for name, m in want.items():
            if name in nodes and marks(nodes[name]) != m:
                self.err(f'value sheet "{name}"', f"placeholders {marks(nodes[name])}, needs {m}")
        per_entry = {
            "MissionDescription": [["%d", "%d", "%s"], ["%d", "%d", "%s"], [], []],
            "TradeDescription": [["%d"], ["%d"]],
            "AlianceLimitTemplate": [["%d"], ["%d", "%d"]],
            "HistoryDescription": [["%s"], [], [], []],
            "CastleDetailIconName": [["%d"]] * 10,
        }
        for name, wanted in per_entry.items():
            for i, m in enumerate(wanted):
                if name in lists and i < len(lists[name]) and marks(lists[name][i]) != m:
                    self.err(f'value sheet "{name}"[{i}]', f"placeholders {marks(lists[name][i])}, needs {m}")


def load(path, checker):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as exc:
        checker.err(path, f"unreadable: {exc}")
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
    args = parser.parse_args()
    c = Checker()
    skills = load(os.path.join(args.root, "res", "Data", "Skill.json"), c)
    skill_ids = c.check_skills(skills) if skills else set()
    scenario = load(os.path.join(args.root, "data", "scenario1.json"), c)
    refs = c.check_scenario(scenario, skill_ids) if scenario else None
    files = {}
    for name in EVENT_FILES:
        doc = load(os.path.join(args.root, "res", "Data", name), c)
        if doc is not None:
            files[name] = doc
    values = load(os.path.join(args.root, "res", "Objects", "Values.layout.json"), c)
    if refs:
        c.check_events(files, refs)
        c.check_play_texts(files, refs)
        reserved = set()
        for node in (values or {}).get("root", {}).get("children", []):
            if node.get("name") in ("VassalMaleName", "VassalFeMaleName"):
                reserved |= set(str(node.get("userData", "")).split(","))
        c.check_world(scenario, refs, reserved)
    if values:
        c.check_values(values)
    for e in c.errors:
        print(e)
    if c.errors:
        print(f"{len(c.errors)} problem(s)")
        return 1
    print("data ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
