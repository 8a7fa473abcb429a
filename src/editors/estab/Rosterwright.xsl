<?xml version="1.0"?>
<!-- Turns an establishment export into one HTML page. The output must be
     well-formed XML: the export parses it again. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" omit-xml-declaration="yes" indent="yes"/>

<xsl:template match="/estab-data">
<html>
<head><title>Establishment</title></head>
<body>
<xsl:if test="side">
<h1>Forces</h1>
<xsl:apply-templates select="side"/>
</xsl:if>
<xsl:if test="vehicle">
<h1>Vehicles</h1>
<xsl:call-template name="equipment-table"><xsl:with-param name="items" select="vehicle"/></xsl:call-template>
</xsl:if>
<xsl:if test="weapon">
<h1>Weapons</h1>
<xsl:apply-templates select="weapon"/>
</xsl:if>
<xsl:if test="radio">
<h1>Radios</h1>
<xsl:call-template name="equipment-table"><xsl:with-param name="items" select="radio"/></xsl:call-template>
</xsl:if>
<xsl:if test="ammo">
<h1>Ammunition</h1>
<table border="1">
<tr><th>Name</th><th>Description</th><th>Minimum order</th><th>Minimum order weight</th></tr>
<xsl:for-each select="ammo">
<tr><td><xsl:value-of select="name"/></td><td><xsl:value-of select="description"/></td>
<td><xsl:value-of select="min-order-qty"/></td><td><xsl:value-of select="min-order-weight"/></td></tr>
</xsl:for-each>
</table>
</xsl:if>
<xsl:if test="formation-effects">
<h1>Formation effects</h1>
<table border="1">
<tr><th>Formation</th><th>Moving cohesion</th><th>Frontage per man</th><th>Depth per man</th>
<th>Firing (front, left, right, rear)</th><th>Target (front, left, right, rear)</th><th>Security (front, left, right, rear)</th></tr>
<xsl:for-each select="formation-effects">
<tr><td><xsl:value-of select="@type"/></td><td><xsl:value-of select="moving-cohesion-level"/></td>
<td><xsl:value-of select="frontage-per-man"/></td><td><xsl:value-of select="depth-per-man"/></td>
<td><xsl:call-template name="facings"><xsl:with-param name="table" select="firing-percentages"/></xsl:call-template></td>
<td><xsl:call-template name="facings"><xsl:with-param name="table" select="target-percentages"/></xsl:call-template></td>
<td><xsl:call-template name="facings"><xsl:with-param name="table" select="security"/></xsl:call-template></td></tr>
</xsl:for-each>
</table>
</xsl:if>
</body>
</html>
</xsl:template>

<xsl:template name="facings">
<xsl:param name="table"/>
<xsl:value-of select="$table/front"/>, <xsl:value-of select="$table/left"/>, <xsl:value-of select="$table/right"/>, <xsl:value-of select="$table/rear"/>
</xsl:template>

<xsl:template name="equipment-table">
<xsl:param name="items"/>
<table border="1">
<tr><th>Name</th><th>Description</th><th>Crew</th><th>Reliability</th><th>Armaments</th></tr>
<xsl:for-each select="$items">
<tr><td><xsl:value-of select="name"/></td><td><xsl:value-of select="description"/></td>
<td><xsl:value-of select="crew"/></td><td><xsl:value-of select="reliability"/></td>
<td><xsl:for-each select="armaments/armament"><xsl:value-of select="@qty"/> x <xsl:value-of select="@equipment-name"/><br/></xsl:for-each></td></tr>
</xsl:for-each>
</table>
</xsl:template>

<xsl:template match="weapon">
<h2><xsl:value-of select="name"/></h2>
<p><xsl:value-of select="description"/></p>
<p>Type <xsl:value-of select="type"/>, role <xsl:value-of select="primary-role"/>, calibre <xsl:value-of select="calibre"/>,
crew <xsl:value-of select="crew"/>, must deploy to fire: <xsl:value-of select="must-deploy-to-fire"/></p>
<xsl:if test="performance-list/performance">
<table border="1">
<tr><th>Fire type</th><th>Ammunition</th><th>Load</th><th>Minimum range</th><th>Rates (slow, normal, rapid)</th><th>Ranges</th></tr>
<xsl:for-each select="performance-list/performance">
<tr><td><xsl:value-of select="@fire-type"/></td><td><xsl:value-of select="ammo/@name"/></td>
<td><xsl:value-of select="ammo/@load"/></td><td><xsl:value-of select="min-range"/></td>
<td><xsl:value-of select="rof/@slow"/>, <xsl:value-of select="rof/@normal"/>, <xsl:value-of select="rof/@rapid"/></td>
<td><xsl:for-each select="range-table/range-item"><xsl:value-of select="@range"/>: <xsl:value-of select="@accuracy"/> / <xsl:value-of select="@armour-penetration"/><br/></xsl:for-each></td></tr>
</xsl:for-each>
</table>
</xsl:if>
</xsl:template>

<xsl:template match="side">
<h2><xsl:value-of select="name"/></h2>
<xsl:for-each select="nation">
<h3><xsl:value-of select="name"/></h3>
<xsl:for-each select="service">
<h4><xsl:value-of select="name"/></h4>
<ul>
<xsl:for-each select="force"><li><xsl:value-of select="name"/></li></xsl:for-each>
</ul>
</xsl:for-each>
</xsl:for-each>
</xsl:template>

</xsl:stylesheet>
