#!/usr/bin/env python3
# Writes Valmoro.xml, the bundled demo: an Allied corps of two divisions attacks
# across the Valmoro river held by a German division, over 48 hours. The units
# are laid out by sector so that the file stays readable; run it again after a
# change and commit the XML it writes.
import os
from xml.sax.saxutils import quoteattr

DAY1, DAY2, DAY3 = "1944-05-12", "1944-05-13", "1944-05-14"
out = []
ids = {}


def uid(prefix):
    ids[prefix] = ids.get(prefix, 0) + 1
    return "%s%d" % (prefix, ids[prefix])


class Unit:
    def __init__(self, type_id, name, x, y, status=None):
        self.id = uid("u")
        self.type, self.name, self.x, self.y, self.status = type_id, name, x, y, status
        self.subs = []

    def add(self, *args, **kw):
        u = Unit(*args, **kw)
        if self.status and "status" not in kw:
            u.status = self.status
        self.subs.append(u)
        return u

    def write(self, indent):
        attrs = 'id="%s" type="%d" name=%s x="%d" y="%d"' % (self.id, self.type, quoteattr(self.name), self.x, self.y)
        if self.status:
            attrs += ' status="%s"' % self.status
        pad = "  " * indent
        if not self.subs:
            out.append("%s<unit %s/>" % (pad, attrs))
            return
        out.append("%s<unit %s>" % (pad, attrs))
        for s in self.subs:
            s.write(indent + 1)
        out.append("%s</unit>" % pad)

    def count(self):
        return 1 + sum(s.count() for s in self.subs)


def ordinal(n):
    return "%d%s" % (n, {1: "st", 2: "nd", 3: "rd"}.get(n if n < 20 else n % 10, "th"))


# ------------------------------------------------------------------ Allied corps
GB = dict(corps=391, div=390, bde=389, bn=377, coy=373, field=382, medium=385, at=386, laa=387, re=388,
          rasc=392, sqn=378, churchill=379, armcar=381)
PL = dict(div=398, coy=395, tank=396, field=397)

corps = Unit(GB["corps"], "XIII Corps HQ", 10000, 15000)


def british_division(x0, x1):
    mid = (x0 + x1) // 2
    div = corps.add(GB["div"], "78th Infantry Division HQ", mid, 13800)
    for b, bx in enumerate((x0 + 1200, mid, x1 - 1200)):
        bde = div.add(GB["bde"], "%s Infantry Brigade HQ" % ordinal(10 + b), bx, 12300)
        for n, nx in enumerate((bx - 900, bx, bx + 900)):
            bn = bde.add(GB["bn"], "%s Battalion HQ" % ordinal(b * 3 + n + 1), nx, 11200)
            for c, letter in enumerate("ABCD"):
                front = c < 2
                bn.add(GB["coy"], "%s Coy, %s Bn" % (letter, ordinal(b * 3 + n + 1)),
                       nx - 300 + 200 * c, 9300 + (0 if front else 900) + 40 * b)
    for r in range(9):
        div.add(GB["field"], "%s Field Battery" % ordinal(r + 1), x0 + 600 + r * 850, 12900 + (r % 3) * 200)
    div.add(GB["at"], "Anti-Tank Battery, 78th Div", mid - 800, 11800)
    div.add(GB["at"], "2nd Anti-Tank Battery, 78th Div", mid + 800, 11800)
    div.add(GB["laa"], "Light AA Battery, 78th Div", mid, 13200)
    for e in range(3):
        div.add(GB["re"], "%s Field Company RE" % ordinal(e + 1), x0 + 1500 + e * 2500, 10800)
    div.add(GB["rasc"], "RASC Company, 78th Div", mid, 14600)
    return div


def polish_division(x0, x1):
    mid = (x0 + x1) // 2
    div = corps.add(PL["div"], "3 Dywizja Strzelcow HQ", mid, 13800)
    for b, bx in enumerate((x0 + 1500, x1 - 1500)):
        bde = div.add(GB["bde"], "%d Brygada HQ" % (1 + b), bx, 12300)
        for n, nx in enumerate((bx - 1000, bx, bx + 1000)):
            bn = bde.add(GB["bn"], "%d Batalion HQ" % (b * 3 + n + 1), nx, 11200)
            for c in range(4):
                front = c < 2
                bn.add(PL["coy"], "%d Kompania, %d Bn" % (c + 1, b * 3 + n + 1),
                       nx - 300 + 200 * c, 9400 + (0 if front else 900) + 60 * b)
    for r in range(6):
        div.add(PL["field"], "%d Bateria" % (r + 1), x0 + 900 + r * 1300, 12900 + (r % 2) * 250)
    div.add(PL["tank"], "1 Szwadron czolgow", mid - 700, 12000)
    div.add(PL["tank"], "2 Szwadron czolgow", mid + 700, 12000)
    div.add(GB["re"], "Kompania saperow", mid, 10900)
    div.add(GB["at"], "1 Bateria przeciwpancerna", mid - 1500, 11800)
    div.add(GB["at"], "2 Bateria przeciwpancerna", mid + 1500, 11800)
    div.add(GB["laa"], "Bateria przeciwlotnicza", mid, 13300)
    return div


west = british_division(800, 9400)
east = polish_division(10600, 19200)
armour = corps.add(GB["bde"], "25th Tank Brigade HQ", 10000, 13000)
for s in range(6):
    armour.add(GB["churchill"] if s < 3 else GB["sqn"], "%s Squadron, 25th Tk Bde" % "ABCDEF"[s],
               7000 + s * 1200, 11900 + (s % 2) * 300)
mediums = [corps.add(GB["medium"], "%s Medium Battery" % ordinal(m + 1), 4000 + m * 4000, 14200) for m in range(4)]
corps.add(GB["armcar"], "A Troop, Corps Armoured Cars", 3000, 10400)
corps.add(GB["armcar"], "B Troop, Corps Armoured Cars", 17000, 10400)
corps.add(GB["re"], "Corps Field Company RE", 9000, 11500)
corps.add(GB["re"], "Corps Bridging Company RE", 11000, 11500)
corps.add(GB["rasc"], "Corps RASC Company", 10000, 15500)
corps.add(GB["laa"], "1st Corps LAA Battery", 7500, 14000)
corps.add(GB["laa"], "2nd Corps LAA Battery", 12500, 14000)
mediums.append(corps.add(GB["medium"], "5th Medium Battery", 10000, 14400))
# Arrives on the first evening through the southern roads.
reserve = corps.add(GB["bde"], "38th (Irish) Brigade HQ", 6000, 15600, status="reinforcement")
allied_reinforcements = [reserve]
for n in range(3):
    bn = reserve.add(GB["bn"], "%s Irish Battalion HQ" % ordinal(n + 1), 5200 + n * 800, 15400)
    allied_reinforcements.append(bn)
    for c, letter in enumerate("ABCD"):
        allied_reinforcements.append(bn.add(GB["coy"], "%s Coy, %s Irish" % (letter, ordinal(n + 1)),
                                            5000 + n * 800 + c * 150, 15200))
for s in range(2):
    allied_reinforcements.append(corps.add(GB["sqn"], "%s Squadron, 16th/5th Lancers" % "AB"[s],
                                           13500 + s * 900, 15600, status="reinforcement"))

# ---------------------------------------------------------------- German division
DE = dict(div=329, regt=328, bn=310, coy=308, heavy=309, pak=311, stug=319, lfh=324, sfh=325, werfer=327,
          pionier=322, flak=335, supply=332, pz4=316, panther=317, pzgren=320, hummel=314, wespe=326,
          gw=323, recon=321)
div = Unit(DE["div"], "44. Infanterie-Division Stab", 10000, 1500)
for r, rx in enumerate((3500, 10000, 16500)):
    regt = div.add(DE["regt"], "Grenadier-Regiment %d Stab" % (131 + r), rx, 4300)
    for b, bx in enumerate((rx - 1600, rx + 1600)):
        bn = regt.add(DE["bn"], "%s./GR %d" % ("I" * (b + 1), 131 + r), bx, 5600)
        for c in range(3):
            bn.add(DE["coy"], "%d./GR %d" % (b * 4 + c + 1, 131 + r), bx - 500 + c * 500, 6700 - (300 if c == 1 else 0))
        bn.add(DE["heavy"], "%d./GR %d" % (b * 4 + 4, 131 + r), bx, 6000)
div.add(DE["pak"], "1./PzJg-Abt 44", 6000, 6200)
div.add(DE["pak"], "2./PzJg-Abt 44", 14000, 6000)
div.add(DE["stug"], "3./PzJg-Abt 44", 10000, 5200)
div.add(DE["stug"], "StuG-Batterie 242", 8000, 5000)
for b in range(6):
    div.add(DE["lfh"], "%d./AR 96" % (b + 1), 2500 + b * 3000, 3300 + (b % 2) * 300)
div.add(DE["sfh"], "10./AR 96", 7000, 2600)
div.add(DE["sfh"], "11./AR 96", 13000, 2600)
div.add(DE["werfer"], "Werfer-Batterie 71", 10000, 3000)
div.add(DE["pionier"], "1./Pi-Btl 80", 6000, 5400)
div.add(DE["pionier"], "2./Pi-Btl 80", 14000, 5400)
div.add(DE["flak"], "Flak-Zug 44", 10000, 4000)
div.add(DE["flak"], "Flak-Zug 45", 6000, 4200)
div.add(DE["flak"], "Flak-Zug 46", 14000, 4200)
div.add(DE["pionier"], "3./Pi-Btl 80", 10000, 5600)
div.add(DE["pak"], "Pak-Kompanie 13", 10000, 6300)
div.add(DE["supply"], "Nachschub-Kolonne 44", 10000, 800)
# A battle group of the panzer reserve arrives on the first afternoon from the
# north; mortars and reconnaissance the next morning.
kg = div.add(DE["regt"], "Kampfgruppe Hauser Stab", 10000, 300, status="reinforcement")
german_reinforcements = [kg]
for name, t, x in (("1./Pz-Rgt 26", DE["pz4"], 8500), ("2./Pz-Rgt 26", DE["pz4"], 9300),
                   ("4./Pz-Rgt 26", DE["panther"], 10100), ("1./PzGR 9", DE["pzgren"], 10900),
                   ("2./PzGR 9", DE["pzgren"], 11700), ("3./PzGR 9", DE["pzgren"], 12500),
                   ("Hummel-Batterie 26", DE["hummel"], 7700), ("Wespe-Batterie 26", DE["wespe"], 13300)):
    german_reinforcements.append(kg.add(t, name, x, 300))
late = []
for n in range(3):
    late.append(div.add(DE["gw"], "sGW-Zug %d" % (n + 1), 4000 + n * 6000, 200, status="reinforcement"))
for n in range(2):
    late.append(div.add(DE["recon"], "PzAufkl-Zug %d" % (n + 1), 7000 + n * 6000, 200, status="reinforcement"))


# ---------------------------------------------------------------- the document
def attrs(**kw):
    return " ".join('%s=%s' % (k.replace("_", "-"), quoteattr(str(v))) for k, v in kw.items())


def el(indent, tag, **kw):
    out.append("%s<%s %s/>" % ("  " * indent, tag, attrs(**kw)))


out.append('<?xml version="1.0" encoding="UTF-8"?>')
out.append("<!-- Written by make_valmoro.py: %d Allied and %d German units. -->" % (corps.count(), div.count()))
out.append('<scenario %s>' % attrs(name="Valmoro Crossing", map="Valmoro.hbp", estab="Corps1944.hbe",
                                   start=DAY1 + " 06:00", end=DAY3 + " 06:00", weather_mode="Historical Weather"))
out.append("  <briefing>May 1944. XIII Corps forces the Valmoro river at the Castelmora and San Ruvo bridges "
           "and the Pieve ferry, and takes the two towns beyond it before the German panzer reserve can "
           "throw it back.</briefing>")
out.append('  <weather-region name="Valmoro valley">')
for d, pattern in ((1, "Clear Pattern"), (2, "Clear Pattern"), (3, "Late Rain Pattern")):
    el(2, "day", number=d, pattern=pattern, sunrise=5, sunset=20, min_temperature=9, max_temperature=21)
out.append("  </weather-region>")
el(1, "computer-player", id="allied-staff", name="XIII Corps staff")
el(1, "computer-player", id="german-staff", name="44. ID staff")


def side(sid, estab, opposing, commander, title, kills, top, commands, tasks, objectives, entries, air, schedules):
    # kills: the points for killing the share (percent) of the enemy's men
    points, share = kills
    out.append("  <side %s>" % attrs(id=sid, estab_side=estab, opposing=opposing, commander=commander, title=title,
                                     kill_points=points, kill_target=share))
    top.write(2)
    for c in commands:
        el(2, "command", **c)
    for t in tasks:
        el(2, "task", **t)
    for o in objectives:
        el(2, "objective", **o)
    for e in entries:
        el(2, "entry-point", **e)
    for a in air:
        el(2, "air", **a)
    for name, rows in schedules:
        out.append('    <reinforcement-schedule %s>' % attrs(name=name))
        for r in rows:
            el(3, "reinforcement", **r)
        out.append("    </reinforcement-schedule>")
    out.append("  </side>")


def t(day, hhmm):
    return "%s %s" % (day, hhmm)


# The attacker is paid for breaking the division, the defender for bleeding the corps.
side("allied", 346, "german", "Lt.-Gen. S. Carrow", "GOC XIII Corps", (300, 25), corps,
     [dict(id="corps", hq=corps.id, player="allied-staff"),
      dict(id="west", hq=west.id, superior="corps"),
      dict(id="east", hq=east.id, superior="corps")],
     [dict(id="bridge-west", type="Secure Crossing", x=6000, y=8900, start=t(DAY1, "06:00"),
           objective=t(DAY1, "14:00"), end=t(DAY3, "06:00"), unit=west.id, frontage=2000, depth=1000),
      dict(id="ferry", type="Secure Crossing", x=10000, y=8000, start=t(DAY1, "06:00"),
           objective=t(DAY1, "18:00"), end=t(DAY3, "06:00"), frontage=1500, depth=1000),
      dict(id="bridge-east", type="Secure Crossing", x=14000, y=8300, start=t(DAY1, "06:00"),
           objective=t(DAY1, "16:00"), end=t(DAY3, "06:00"), unit=east.id, frontage=2000, depth=1000),
      dict(id="castelmora", type="Attack", x=6000, y=4650, start=t(DAY1, "12:00"),
           objective=t(DAY2, "18:00"), end=t(DAY3, "06:00"), frontage=2500, depth=2000),
      dict(id="san-ruvo", type="Attack", x=14000, y=4800, start=t(DAY1, "12:00"),
           objective=t(DAY2, "18:00"), end=t(DAY3, "06:00"), frontage=2500, depth=2000)] +
     # The corps medium batteries' fire plan: the German line and the towns
     # are shelled from the late morning of the first day into its evening.
     [dict(id="fire-%d" % (m + 1), type="Bombard", x=x, y=y, start=t(DAY1, "10:00"), end=t(DAY1, "20:00"),
           unit=battery.id)
      for m, (battery, (x, y)) in enumerate(zip(mediums, ((6000, 6400), (10000, 6900), (14000, 6300),
                                                          (6000, 4650), (14000, 4800))))],
     [dict(task="bridge-west", completion_points=150, occupation_points=50),
      dict(task="ferry", completion_points=50, occupation_points=25),
      dict(task="bridge-east", completion_points=150, occupation_points=50),
      dict(task="castelmora", completion_points=300, occupation_points=100),
      dict(task="san-ruvo", completion_points=300, occupation_points=100)],
     [dict(id="route-6", name="Route 6 south", x=6000, y=15950),
      dict(id="torrebassa", name="Torrebassa road", x=14200, y=15950)],
     [dict(day=1, arriving_flights=6, available_flights=4), dict(day=2, arriving_flights=8, available_flights=6),
      dict(day=3, arriving_flights=2, available_flights=2)],
     [("Corps reserve",
       [dict(unit=u.id, x=6000 if u.x < 10000 else 14200, y=15800, earliest=t(DAY1, "18:00"),
             latest=t(DAY1, "20:00")) for u in allied_reinforcements])])

side("german", 303, "allied", "Gen.Lt. H. Brenner", "Kommandeur 44. ID", (200, 15), div,
     [dict(id="division", hq=div.id, player="german-staff")],
     [dict(id="hold-west", type="Defend", x=6000, y=6000, start=t(DAY1, "06:00"), end=t(DAY3, "06:00"),
           frontage=3000, depth=2000),
      dict(id="hold-ferry", type="Deny Crossing", x=10000, y=7000, start=t(DAY1, "06:00"), end=t(DAY3, "06:00"),
           frontage=1500, depth=1000),
      dict(id="hold-east", type="Defend", x=14000, y=6000, start=t(DAY1, "06:00"), end=t(DAY3, "06:00"),
           frontage=3000, depth=2000),
      dict(id="castelmora", type="Hold", x=6000, y=4650, start=t(DAY1, "06:00"), end=t(DAY3, "06:00"),
           frontage=2000, depth=2000),
      dict(id="san-ruvo", type="Hold", x=14000, y=4800, start=t(DAY1, "06:00"), end=t(DAY3, "06:00"),
           frontage=2000, depth=2000),
      # The panzer reserve's counter-attack on the western bridgehead at dawn.
      dict(id="counter-attack", type="Attack", x=6000, y=7900, start=t(DAY2, "04:00"),
           objective=t(DAY2, "09:00"), end=t(DAY3, "06:00"), unit=kg.id, frontage=1500, depth=1000)],
     [dict(task="hold-west", occupation_points=100), dict(task="hold-ferry", occupation_points=50),
      dict(task="hold-east", occupation_points=100), dict(task="castelmora", occupation_points=200),
      dict(task="san-ruvo", occupation_points=200)],
     [dict(id="north-road", name="Strada del nord", x=10000, y=50),
      dict(id="ascea", name="Ascea road", x=17000, y=50)],
     [dict(day=1, arriving_flights=1, available_flights=1), dict(day=2, arriving_flights=1, available_flights=1)],
     [("Panzer reserve",
       [dict(unit=u.id, x=10000, y=150, earliest=t(DAY1, "14:00"), latest=t(DAY1, "16:00"))
        for u in german_reinforcements] +
       [dict(unit=u.id, x=u.x, y=150, earliest=t(DAY2, "06:00"), latest=t(DAY2, "08:00")) for u in late])])
out.append("</scenario>")

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Valmoro.xml"), "w") as f:
    f.write("\n".join(out) + "\n")
print("Allied units:", corps.count(), "German units:", div.count())
